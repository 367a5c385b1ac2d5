// The download cache's database as a journal: a finished download adds one line (the file is never
// rewritten for it), a line cut by a kill is skipped and the file written whole again before a new line
// could join it, the journal is folded once it has grown, and any text in an entry reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/files/AssetDownloader.h"
#include "content/files/DownloadedAssetDatabase.h"
#include "content/files/FileUtilities.h"
#include "files/DownloadFixture.h"
#include "platform/storage/FileWriter.h"

namespace MuvraTest {
namespace {

using Vantu::Utils::AssetDownloader;
using Vantu::Utils::DownloadedAssetDatabase;
using Vantu::Utils::DownloadedAssetItem;

class CacheIndex : public DownloadTest {
protected:
    std::string DatabaseText() {
        Platform::FileWriter::Flush();
        std::ifstream in(writable + "/" + AssetDownloader::DATABASE_FILE, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    DownloadedAssetItem Item(const std::string& name, int version = 1) {
        return {"http://h/" + name, writable + "/" + name, "", version, "2026-12-24T12:00:00Z"};
    }
    // A fresh start: the database read from its file.
    void Restart() {
        Platform::FileWriter::Flush();
        AssetDownloader::Reload();
        AssetDownloader::Initialize();
    }
    static size_t Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }
};

TEST_F(CacheIndex, AFinishedDownloadAddsOneLineAndAStartReadsTheSameEntries) {
    AssetDownloader::Initialize();
    AssetDownloader::Remember("http://h/a.png", Item("a.png"));
    const std::string first = DatabaseText();
    ASSERT_TRUE(first.starts_with(DownloadedAssetDatabase::INDEX_HEADER)) << first;
    AssetDownloader::Remember("http://h/b.png", Item("b.png"));
    AssetDownloader::Remember("http://h/a.png", Item("a.png", 2));
    AssetDownloader::Drop("http://h/b.png");
    const std::string text = DatabaseText();
    // The earlier text stays as it was: only lines were added.
    ASSERT_TRUE(text.starts_with(first)) << text;
    EXPECT_EQ(text.substr(first.size()),
              "+\thttp://h/b.png\thttp://h/b.png\tb.png\t\t1\t2026-12-24T12:00:00Z\n"
              "+\thttp://h/a.png\thttp://h/a.png\ta.png\t\t2\t2026-12-24T12:00:00Z\n"
              "-\thttp://h/b.png\n");
    Restart();
    ASSERT_EQ(AssetDownloader::db.assets.size(), 1u);
    EXPECT_EQ(AssetDownloader::db.assets.at("http://h/a.png").version, 2);
    EXPECT_EQ(AssetDownloader::db.assets.at("http://h/a.png").localPath, writable + "/a.png");
}

TEST_F(CacheIndex, ALineCutByAKillIsSkippedAndTheFileWrittenWholeBeforeTheNextLine) {
    std::ofstream(writable + "/" + AssetDownloader::DATABASE_FILE, std::ios::binary)
        << DownloadedAssetDatabase::INDEX_HEADER
        << "+\tkept\thttp://h/kept\tkept.png\t\t1\t2026-12-24T12:00:00Z\n+\tcut\thttp://h/cu";
    AssetDownloader::Initialize();
    EXPECT_EQ(AssetDownloader::db.assets.size(), 1u);
    EXPECT_TRUE(AssetDownloader::db.assets.count("kept"));
    EXPECT_TRUE(log.Contains("1 line(s) that do not read were skipped"));
    AssetDownloader::Remember("next", Item("next.png"));
    const std::string text = DatabaseText();
    EXPECT_EQ(text.find("http://h/cu"), std::string::npos) << text;
    Restart();
    EXPECT_EQ(AssetDownloader::db.assets.size(), 2u);
    EXPECT_TRUE(AssetDownloader::db.assets.count("next"));
}

TEST_F(CacheIndex, AGrownJournalIsFoldedIntoALinePerEntry) {
    AssetDownloader::Initialize();
    for (int i = 0; i < 3000; ++i)
        AssetDownloader::Remember("poster" + std::to_string(i % 3), Item("p.png", i));
    const std::string text = DatabaseText();
    // Folded at least once: far fewer lines than changes, and every entry at its last version.
    EXPECT_LT(Lines(text), 1200u);
    Restart();
    ASSERT_EQ(AssetDownloader::db.assets.size(), 3u);
    EXPECT_EQ(AssetDownloader::db.assets.at("poster2").version, 2999);
}

TEST_F(CacheIndex, AnyTextInAnEntryReadsBack) {
    for (const std::string key : {"tab\there", "line\nbreak", "back\\slash\\t", "Đường Về Nhà", "\r"}) {
        DownloadedAssetDatabase db;
        db.assets[key] = {key, "dir/" + key, key + ".bytes", -3, key};
        auto back = DownloadedAssetDatabase::FromText(db.ToIndexText());
        ASSERT_TRUE(back) << key;
        ASSERT_EQ(back->assets.size(), 1u) << key;
        const DownloadedAssetItem& item = back->assets.at(key);
        EXPECT_EQ(item.url, key);
        EXPECT_EQ(item.localPath, "dir/" + key);
        EXPECT_EQ(item.localPathTileData, key + ".bytes");
        EXPECT_EQ(item.version, -3);
        EXPECT_EQ(item.dateCreated, key);
    }
}

// A new download's file name must not be one another entry holds: the owner of a name is looked up,
// not walked for, and follows entries replaced and dropped.
TEST_F(CacheIndex, ANameHeldByAnotherEntryIsNotGivenToANewDownload) {
    server.AddFile("a/poster.png", "first");
    server.AddFile("b/poster.png", "second");
    Outcome one, two;
    downloader().DownloadAndCacheAsset(server.Url("a/poster.png"), 1, one.Progress(), one.Fail(),
                                       one.Finished(), false, 15);
    ASSERT_TRUE(Pump([&] { return one.Ended(); }));
    downloader().DownloadAndCacheAsset(server.Url("b/poster.png"), 1, two.Progress(), two.Fail(),
                                       two.Finished(), false, 15);
    ASSERT_TRUE(Pump([&] { return two.Ended(); }));
    const auto& a = AssetDownloader::db.assets.at(server.Url("a/poster.png"));
    const auto& b = AssetDownloader::db.assets.at(server.Url("b/poster.png"));
    EXPECT_NE(a.localPath, b.localPath);
    Restart();
    auto back = Vantu::Utils::FileUtilities::LoadFile(
        AssetDownloader::db.assets.at(server.Url("a/poster.png")).localPath, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), "first");
}

}  // namespace
}  // namespace MuvraTest
