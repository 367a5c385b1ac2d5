// The real web client and downloader against a server that misbehaves in every way a phone's network
// does: each request ends with exactly one callback (its failure or its result, never both, never a
// second one later), the cache never keeps part of a file, and once the network is back the same
// download completes and is kept whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "files/DownloadFixture.h"

namespace MuvraTest {
namespace {

namespace fs = std::filesystem;
using Vantu::Utils::AssetDownloader;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of the writable folder but the cache's database.
std::vector<fs::path> CachedFiles(const std::string& folder) {
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().filename() != AssetDownloader::DATABASE_FILE)
            files.push_back(e.path());
    return files;
}

class NetworkFault : public DownloadTest {
protected:
    // Frames until the download ends; a download still waiting after a few real seconds (a stall, a
    // name the resolver is still looking up) gets its time-out's worth of frame time at once.
    void RunToTheEnd(const std::function<bool()>& ended) {
        if (!Pump(ended, 5)) {
            host.StepSeconds(16);
            Pump(ended, 20);
        }
        // Long after its end a download says nothing more.
        host.StepSeconds(20);
        Pump([] { return false; }, 0.2);
    }
};

const std::string kBody = [] {
    std::string body;
    for (int i = 0; i < 3000; ++i) body += static_cast<char>('a' + i % 26);
    return body;
}();

struct FaultCase {
    const char* name;
    // Sets the fault up on the server (the file "store.csv" holds kBody); gives the address to fetch.
    std::function<std::string(LoopbackServer&)> arrange;
    bool succeeds;
    bool serverStopsMidBody = false;
};

const FaultCase kFaults[] = {
    {"NotFound", [](LoopbackServer& s) { return s.Url("missing.csv"); }, false},
    {"ServerError",
     [](LoopbackServer& s) {
         s.FailWith("store.csv", 500);
         return s.Url("store.csv");
     },
     false},
    {"Stalled",
     [](LoopbackServer& s) {
         s.StallAt("store.csv", {0.4f});
         return s.Url("store.csv");
     },
     false},
    {"DroppedHalfWay",
     [](LoopbackServer& s) {
         s.DropAt("store.csv", 0.5f);
         return s.Url("store.csv");
     },
     false},
    {"ShorterThanItsContentLength",
     [](LoopbackServer& s) {
         s.ClaimLength("store.csv", kBody.size() + 1000);
         return s.Url("store.csv");
     },
     false},
    {"SlowTrickle",
     [](LoopbackServer& s) {
         s.Trickle("store.csv", 100, std::chrono::milliseconds(5));
         return s.Url("store.csv");
     },
     true},
    {"ServerGoneMidBody",
     [](LoopbackServer& s) {
         s.StallAt("store.csv", {0.5f});
         return s.Url("store.csv");
     },
     false, true},
    {"NameThatDoesNotResolve",
     [](LoopbackServer&) { return std::string("http://muvra-content.invalid/store.csv"); }, false},
};

class PlainDownloadUnderFault : public NetworkFault, public testing::WithParamInterface<FaultCase> {};

TEST_P(PlainDownloadUnderFault, EndsWithOneCallbackAndKeepsOnlyWholeFiles) {
    server.AddFile("store.csv", kBody);
    const std::string url = GetParam().arrange(server);
    Outcome o;
    downloader().DownloadAndCacheAsset(url, 1, o.Progress(), o.Fail(), o.Finished(), true, 15);
    if (GetParam().serverStopsMidBody) {
        ASSERT_TRUE(Pump([&] { return !o.progress.empty() && o.progress.back() > 0.4f; }));
        server.Stop();
    }
    RunToTheEnd([&] { return o.Ended(); });
    EXPECT_EQ(o.failures.size() + o.events.size(), 1u)
        << o.failures.size() << " failures and " << o.events.size() << " results";
    if (GetParam().succeeds) {
        ASSERT_TRUE(o.finished) << (o.failures.empty() ? "" : o.failures[0]);
        EXPECT_EQ(o.file.text(), kBody);
        ASSERT_EQ(AssetDownloader::db.assets.count(url), 1u);
        EXPECT_EQ(Read(AssetDownloader::db.assets.at(url).localPath), kBody);
        EXPECT_EQ(CachedFiles(writable).size(), 1u);
    } else {
        ASSERT_EQ(o.failures.size(), 1u);
        EXPECT_FALSE(o.failures[0].empty());
        EXPECT_TRUE(AssetDownloader::db.assets.empty());
        EXPECT_TRUE(CachedFiles(writable).empty()) << CachedFiles(writable)[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, PlainDownloadUnderFault, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A song is two requests (audio, then tile data). The server going away while the audio comes ends
// each request once: the audio's failure, the audio's end, the tile data's failure; nothing is kept.
// With the server back, the same song is fetched and kept whole.
TEST_F(NetworkFault, ASongWhoseServerGoesAwayMidDownloadIsFetchedWholeWhenItIsBack) {
    const std::string audio = Wav(40000);
    server.AddFile("songs/track.wav", audio);
    server.AddFile("songs/S1.bytes", "{\"BPM\":120}");
    server.StallAt("songs/track.wav", {0.5f});
    Outcome cut;
    downloader().DownloadAndCacheLevelData(server.Url("songs/track.wav"), "S1", 1, cut.Progress(), cut.Fail(),
                                           cut.LevelFinished(), cut.SongDownloadFinished(), true, 15);
    ASSERT_TRUE(Pump([&] { return !cut.progress.empty() && cut.progress.back() > 0.4f; }));
    server.Stop();
    RunToTheEnd([&] { return cut.failures.size() >= 2 || cut.finished; });
    EXPECT_EQ(cut.failures.size(), 2u);
    EXPECT_EQ(cut.events, std::vector<std::string>{"songDownloadFinished"});
    EXPECT_TRUE(AssetDownloader::db.assets.empty());
    EXPECT_TRUE(CachedFiles(writable).empty());

    LoopbackServer back;
    back.AddFile("songs/track.wav", audio);
    back.AddFile("songs/S1.bytes", "{\"BPM\":120}");
    Outcome whole;
    downloader().DownloadAndCacheLevelData(back.Url("songs/track.wav"), "S1", 1, whole.Progress(),
                                           whole.Fail(), whole.LevelFinished(), whole.SongDownloadFinished(),
                                           true, 15);
    RunToTheEnd([&] { return whole.Ended(); });
    EXPECT_TRUE(whole.failures.empty()) << whole.failures[0];
    EXPECT_EQ(whole.events, (std::vector<std::string>{"songDownloadFinished", "finished"}));
    ASSERT_EQ(AssetDownloader::db.assets.count("S1"), 1u);
    EXPECT_EQ(Read(AssetDownloader::db.assets.at("S1").localPath), audio);
    EXPECT_EQ(Read(AssetDownloader::db.assets.at("S1").localPathTileData), "{\"BPM\":120}");
    back.Stop();
}

}  // namespace
}  // namespace MuvraTest
