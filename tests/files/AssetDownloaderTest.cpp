// The version-keyed cache: hits make no request, version changes delete the old files first,
// names never leave the writable folder.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "content/files/CacheFileNames.h"
#include "content/files/FileUtilities.h"
#include "files/DownloadFixture.h"

namespace MuvraTest {
namespace {

using Vantu::Utils::AssetDownloader;
using Vantu::Utils::CacheFileNames;
using Vantu::Utils::FileUtilities;
using CachedDownload = DownloadTest;

// Keeps the last component only, so a cached name can be compared without the folder it lies in.
std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The entry is keyed by the full address. Because the database is reloaded between the two
// downloads, the second hit can only come from what the first one saved to disk, not from memory.
TEST_F(CachedDownload, ASecondDownloadOfTheSameVersionMakesNoRequestButReportsProgress) {
    server.AddFile("store.csv", "ID,name\n7,Song");
    Outcome first;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 3, first.Progress(), first.Fail(),
                                       first.Finished(), false, 15);
    ASSERT_TRUE(Pump([&] { return first.Ended(); }));
    ASSERT_TRUE(first.finished);
    auto& item = AssetDownloader::db.assets.at(server.Url("store.csv"));
    EXPECT_EQ(item.localPath, writable + "/store.csv");
    EXPECT_EQ(item.version, 3);
    // regex_match has to cover the whole text, so the date must be exactly of the form
    // 2026-12-24T12:00:00Z: fractions of a second or a numeric offset would fail.
    EXPECT_TRUE(std::regex_match(item.dateCreated, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));

    // A restart: the database is read back from its file.
    AssetDownloader::Reload();
    Outcome second;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 3, second.Progress(), second.Fail(),
                                       second.Finished(), false, 15);
    ASSERT_TRUE(Pump([&] { return second.Ended(); }));
    // The count covers both downloads, so 1 means the second never reached the server.
    EXPECT_EQ(server.RequestCount("store.csv"), 1);
    EXPECT_TRUE(second.file.fromCache);
    EXPECT_EQ(second.file.text(), "ID,name\n7,Song");
    // A hit has no transfer to follow, yet a progress bar still has to fill: exactly one report of
    // 1.0 is expected.
    EXPECT_EQ(second.progress, std::vector<float>{1.0f});
}

// The answer is held halfway while the scene is unloaded, so the transfer is really under way when
// the screen changes. A downloader that belonged to the scene would never reach its finished
// handler.
TEST_F(CachedDownload, TheDownloaderIsOneObjectThatKeepsDownloadingAcrossScreenChanges) {
    server.AddFile("store.csv", "rows");
    server.StallAt("store.csv", {0.5f});
    Outcome o;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, nullptr, o.Fail(), o.Finished(), true, 15);
    // The request must have arrived before the scene goes; otherwise the unload could come before
    // the transfer had begun and the test would prove nothing.
    ASSERT_TRUE(Pump([&] { return server.RequestCount("store.csv") == 1; }));
    world().UnloadScene();
    host.Step(1);
    server.Release();
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    EXPECT_EQ(o.file.text(), "rows");
    // Comparing the component's address with downloader() shows that the object found in the world
    // is the one in use, not a second one made after the unload.
    Platform::GameObject* object = world().Find("AssetDownloader");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<AssetDownloader>(), &downloader());
}

// Holding the second answer at 0.0 opens a window in which the old file must already be gone and
// the new one has not yet come. Without the stall both steps could pass within one Pump.
TEST_F(CachedDownload, AVersionChangeDeletesTheOldFileBeforeFetching) {
    server.AddFile("LocalizationData.csv", "old");
    Outcome first;
    downloader().DownloadAndCacheAsset(server.Url("LocalizationData.csv"), 1, nullptr, first.Fail(),
                                       first.Finished(), true, 15);
    ASSERT_TRUE(Pump([&] { return first.Ended(); }));
    // Copied out as a string, because the second download changes the entry that this path comes
    // from.
    std::string oldPath = AssetDownloader::db.assets.at(server.Url("LocalizationData.csv")).localPath;
    ASSERT_TRUE(std::filesystem::exists(oldPath));

    server.AddFile("LocalizationData.csv", "new!");
    server.StallAt("LocalizationData.csv", {0.0f});
    Outcome second;
    downloader().DownloadAndCacheAsset(server.Url("LocalizationData.csv"), 2, nullptr, second.Fail(),
                                       second.Finished(), true, 15);
    // A count of 2 means the new request is out. The deletion comes before the fetch, so from here
    // on the old file may no longer exist.
    ASSERT_TRUE(Pump([&] { return server.RequestCount("LocalizationData.csv") == 2; }));
    EXPECT_FALSE(std::filesystem::exists(oldPath)) << "the old file outlived the version change";
    server.Release();
    ASSERT_TRUE(Pump([&] { return second.Ended(); }));
    auto& item = AssetDownloader::db.assets.at(server.Url("LocalizationData.csv"));
    EXPECT_EQ(item.version, 2);
    // The entry holds a full path, which is why true is passed here; the loads by bare file name
    // in other tests leave that argument out.
    EXPECT_EQ(FileUtilities::LoadFile(item.localPath, true), (std::vector<uint8_t>{'n', 'e', 'w', '!'}));
}

// The entry and its version still match after the file is removed, so this checks that an entry
// alone does not count as a hit: the file has to be there too.
TEST_F(CachedDownload, AListedFileThatIsGoneIsFetchedAgain) {
    server.AddFile("store.csv", "a");
    Outcome first, second;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, nullptr, first.Fail(), first.Finished(),
                                       true, 15);
    ASSERT_TRUE(Pump([&] { return first.Ended(); }));
    std::filesystem::remove(AssetDownloader::db.assets.at(server.Url("store.csv")).localPath);
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, nullptr, second.Fail(), second.Finished(),
                                       true, 15);
    ASSERT_TRUE(Pump([&] { return second.Ended(); }));
    EXPECT_EQ(server.RequestCount("store.csv"), 2);
    EXPECT_FALSE(second.file.fromCache);
    EXPECT_TRUE(std::filesystem::exists(AssetDownloader::db.assets.at(server.Url("store.csv")).localPath));
}

// With hiding on, the name on disk is computed from the address and the last part of it, slash
// included. The test rebuilds it with the same two inputs, so changing either would orphan the
// files of existing caches.
TEST_F(CachedDownload, HiddenNamesAreOnlyDigitsAndMinusSigns) {
    server.AddFile("store.csv", "x");
    Outcome o;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, nullptr, o.Fail(), o.Finished(), true, 15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    std::string name = FileName(AssetDownloader::db.assets.at(server.Url("store.csv")).localPath);
    EXPECT_TRUE(std::regex_match(name, std::regex("[0-9-]+"))) << name;
    EXPECT_EQ(name, CacheFileNames::HiddenName(server.Url("store.csv"), "/store.csv"));
    // The comparison depends on order, and whether the computed name sorts before the database
    // file is not known up front, so the expectation is sorted. An exact list also shows that no
    // temporary file stays behind.
    std::vector<std::string> expected{name, AssetDownloader::DATABASE_FILE};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(root.Names("data"), expected);
}

// With no finished handler there is no event to wait for, so the end is recognised by the request
// count and a last progress of 1.0.
TEST_F(CachedDownload, WithoutAFinishedHandlerNothingIsCached) {
    server.AddFile("store.csv", "x");
    Outcome o;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, o.Progress(), o.Fail(), nullptr, true, 15);
    ASSERT_TRUE(Pump([&] {
        // The empty check has to come before back(), which is undefined on an empty vector.
        return server.RequestCount("store.csv") == 1 && !o.progress.empty() && o.progress.back() == 1.0f;
    }));
    // Gives a late store two more frames to show up before the database is checked.
    host.Step(2);
    EXPECT_TRUE(AssetDownloader::db.assets.empty());
}

// Both addresses end in k1.png and hiding is off, so both would want the same plain name. They are
// started together, before any frame runs, so the name must be kept apart even while neither is
// stored yet.
TEST_F(CachedDownload, APosterAndItsVinylWithTheSameFileNameKeepSeparateFiles) {
    server.AddFile("posters/k1.png", "poster");
    server.AddFile("vinylposters/k1.png", "vinyl");
    Outcome a, b;
    downloader().DownloadAndCacheAsset(server.Url("posters/k1.png"), 0, nullptr, a.Fail(), a.Finished(),
                                       false, 15);
    downloader().DownloadAndCacheAsset(server.Url("vinylposters/k1.png"), 0, nullptr, b.Fail(), b.Finished(),
                                       false, 15);
    ASSERT_TRUE(Pump([&] { return a.Ended() && b.Ended(); }));
    // Asking for the first one again shows whose bytes its entry leads to: had the two shared a
    // file, the text could be "vinyl".
    Outcome again;
    downloader().DownloadAndCacheAsset(server.Url("posters/k1.png"), 0, nullptr, again.Fail(),
                                       again.Finished(), false, 15);
    ASSERT_TRUE(Pump([&] { return again.Ended(); }));
    EXPECT_TRUE(again.file.fromCache);
    EXPECT_EQ(again.file.text(), "poster");
}

// The JSON breaks off inside an array. Loading must neither fail nor keep half of it, and the
// cache must work normally afterwards, ending with just the one new entry.
TEST_F(CachedDownload, AnUnreadableDatabaseFileGivesAnEmptyDatabase) {
    std::ofstream(writable + "/" + AssetDownloader::DATABASE_FILE) << "{\"assets\": [1, 2";
    AssetDownloader::Initialize();
    EXPECT_TRUE(AssetDownloader::db.assets.empty());
    server.AddFile("store.csv", "fresh");
    Outcome o;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, nullptr, o.Fail(), o.Finished(), false,
                                       15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    EXPECT_EQ(o.file.text(), "fresh");
    EXPECT_EQ(AssetDownloader::db.assets.size(), 1u);
}

// The last part of this address is "..", and joined to the writable folder it would mean the
// parent. The cache falls back to the computed digits name here even though hiding is off.
TEST_F(CachedDownload, AnAddressEndingInDotDotIsCachedInsideTheWritableFolder) {
    // curl resolves "a/b/.." to "a/", so that is what the server is asked for.
    server.AddFile("a/", "dots");
    std::string url = server.Url("a/b/..");
    Outcome o;
    downloader().DownloadAndCacheAsset(url, 1, nullptr, o.Fail(), o.Finished(), false, 15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    // Ended without finished means a failure was recorded, so failures[0] exists whenever this
    // message is built.
    ASSERT_TRUE(o.finished) << o.failures[0];
    std::filesystem::path cached = AssetDownloader::db.assets.at(url).localPath;
    EXPECT_EQ(cached.parent_path(), std::filesystem::path(writable));
    EXPECT_TRUE(std::regex_match(cached.filename().string(), std::regex("[0-9-]+")));
    // The root holds the data folder alone, so nothing was written beside it.
    EXPECT_EQ(root.Names(), std::vector<std::string>{"data"});
}

// The database file names cached files relative to the writable folder; an older one with full paths
// keeps the entries inside the folder and drops the others without touching their files.
TEST_F(CachedDownload, AnOlderDatabaseIsMigratedAndEntriesOutsideTheFolderDropped) {
    // Four entries, one per case: "in" has a full path inside the folder, "out" a full path
    // outside, "up" climbs out with a relative path, and "own" names a file the game itself keeps.
    // Only "in" may survive the load.
    std::ofstream(writable + "/inside.csv") << "kept";
    std::ofstream(root.path + "/outside.csv") << "not ours";
    std::ofstream(writable + "/" + AssetDownloader::DATABASE_FILE)
        << R"({"assets":{"in":{"url":"in","localPath":")" << writable << R"(/inside.csv","version":1},)"
        << R"("out":{"url":"out","localPath":")" << root.path << R"(/outside.csv","version":1},)"
        << R"("up":{"url":"up","localPath":"../outside.csv","version":1},)"
        << R"("own":{"url":"own","localPath":"player","version":1}}})";
    AssetDownloader::Initialize();
    ASSERT_EQ(AssetDownloader::db.assets.size(), 1u);
    // In memory the path is full again; only the saved text holds it relative to the folder.
    EXPECT_EQ(AssetDownloader::db.assets.at("in").localPath, writable + "/inside.csv");
    // The load has dropped this key, so forgetting it must find nothing to delete. Had the entry
    // survived, this call could remove a file that the cache does not own.
    AssetDownloader::Forget("out");
    EXPECT_TRUE(std::filesystem::exists(root.path + "/outside.csv"));
    // The fields of the saved line are split by tabs: a plus sign, key, address, path, tile data
    // path, version and date. This entry has neither tile data nor a date, hence the two empty
    // fields.
    auto text = FileUtilities::LoadFileWithPassword(AssetDownloader::DATABASE_FILE, "");
    ASSERT_TRUE(text);
    // Written again in the journal form, the path relative.
    EXPECT_EQ(*text, std::string(Vantu::Utils::DownloadedAssetDatabase::INDEX_HEADER) +
                         "+\tin\tin\tinside.csv\t\t1\t\n")
        << *text;
    // The folder may lie elsewhere at the next start, so no full path may remain, neither from the
    // kept entry nor from a dropped one.
    EXPECT_EQ(text->find(root.path), std::string::npos) << *text;
}

struct KeptNameCase {
    // Becomes the end of the test's name, so gtest allows only letters, digits and underscores.
    const char* name;
    const char* address;  // below the server
};

class KeptName : public DownloadTest, public testing::WithParamInterface<KeptNameCase> {};

// Hiding is off, so the last part of each address would normally be the file name: "songs/player"
// would be stored as "player". The cache has to pick another name for it and still finish the
// download.
TEST_P(KeptName, ADownloadNeverTakesAFileTheGameKeeps) {
    server.AddFile(GetParam().address, "downloaded");
    Outcome o;
    downloader().DownloadAndCacheAsset(server.Url(GetParam().address), 1, nullptr, o.Fail(), o.Finished(),
                                       false, 15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    ASSERT_TRUE(o.finished);
    EXPECT_NE(FileName(o.file.localPath), FileName(GetParam().address));
    // Holds whether the kept file exists or not: a load that finds nothing does not equal the text
    // either.
    EXPECT_NE(FileUtilities::LoadFileWithPassword(FileName(GetParam().address), ""), "downloaded");
}

// The folders in front differ on purpose, since only the last part decides the name. The Database
// case consists of digits alone, so it also fits the pattern of the hidden names.
INSTANTIATE_TEST_SUITE_P(Names, KeptName,
                         testing::Values(KeptNameCase{"Player", "songs/player"},
                                         KeptNameCase{"Preferences", "x/prefs.json"},
                                         KeptNameCase{"VersionRecord", "version"},
                                         KeptNameCase{"Database", "4823754324275785482736"},
                                         KeptNameCase{"Lock", "muvra.lock"},
                                         KeptNameCase{"Temporary", "a.ogg.tmp-1-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file exists on disk but has no entry, so looking through the database for a clash is not
// enough: the disk has to be checked as well. Both texts must be readable afterwards, each under
// its own name.
TEST_F(CachedDownload, AFileTheCacheDoesNotKnowIsNotOverwritten) {
    std::ofstream(writable + "/notes.txt") << "the player's";
    server.AddFile("notes.txt", "downloaded");
    Outcome o;
    downloader().DownloadAndCacheAsset(server.Url("notes.txt"), 1, nullptr, o.Fail(), o.Finished(), false,
                                       15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    EXPECT_EQ(FileUtilities::LoadFileWithPassword("notes.txt", ""), "the player's");
    EXPECT_EQ(FileUtilities::LoadFileWithPassword(o.file.localPath, "", true), "downloaded");
}

// The check passed as the last argument is applied to the kept copy too. Version and file both
// still match at the second call, so only this check can turn the hit into a new request.
TEST_F(CachedDownload, AKeptCopyThatNoLongerReadsIsFetchedAgain) {
    server.AddFile("store.csv", "good");
    auto reads = [](const Vantu::Utils::DownloadedFile& f) { return f.text() == "good"; };
    Outcome first, second;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, nullptr, first.Fail(), first.Finished(),
                                       true, 15, AssetDownloader::SizeLimit::CATALOGUE, reads);
    ASSERT_TRUE(Pump([&] { return first.Ended(); }));
    // Opening the stream empties the file first, so "spoilt" replaces the whole content.
    std::ofstream(AssetDownloader::db.assets.at(server.Url("store.csv")).localPath) << "spoilt";
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, nullptr, second.Fail(), second.Finished(),
                                       true, 15, AssetDownloader::SizeLimit::CATALOGUE, reads);
    ASSERT_TRUE(Pump([&] { return second.Ended(); }));
    EXPECT_EQ(server.RequestCount("store.csv"), 2);
    EXPECT_FALSE(second.file.fromCache);
    EXPECT_EQ(second.file.text(), "good");
}

// A check that refuses everything must not cost the caller the download: the bytes are still
// handed over, only the storing is left out.
TEST_F(CachedDownload, ADownloadThatDoesNotReadIsHandedOnButNotKept) {
    server.AddFile("store.csv", "bad");
    Outcome o;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, nullptr, o.Fail(), o.Finished(), true, 15,
                                       AssetDownloader::SizeLimit::CATALOGUE,
                                       [](const Vantu::Utils::DownloadedFile&) { return false; });
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    EXPECT_EQ(o.file.text(), "bad");
    EXPECT_TRUE(AssetDownloader::db.assets.empty());
    // An empty folder means that not even a database file was written for the refused download.
    EXPECT_TRUE(root.Names("data").empty());
}

// ---- songs: audio and tile data

class SongDownload : public DownloadTest {
protected:
    // The folder is either empty or ends in a slash: "pop/" and "S7" give songs/pop/track.wav and
    // songs/pop/S7.bytes. The tile data is named after the store ID, not after the audio file.
    void Serve(const std::string& folder, const std::string& storeID) {
        server.AddFile("songs/" + folder + "track.wav", Wav(800));
        server.AddFile("songs/" + folder + storeID + ".bytes", "{\"BPM\":120}");
    }
    // Until the first failure, or with `untilFinished` until finished (a failed audio goes on).
    Outcome Download(const std::string& songURL, const std::string& storeID, int version, bool hide = true,
                     bool untilFinished = false) {
        Outcome o;
        downloader().DownloadAndCacheLevelData(server.Url("songs/" + songURL), storeID, version, o.Progress(),
                                               o.Fail(), o.LevelFinished(), o.SongDownloadFinished(), hide,
                                               15);
        // A fatal ASSERT can only be used in a function returning void, so a timeout is noted here
        // and the outcome is returned as it stands.
        EXPECT_TRUE(Pump([&] { return untilFinished ? o.finished : o.Ended(); }));
        return o;
    }
};

// Songs are keyed by store ID instead of by address, and one entry holds the paths of both files.
TEST_F(SongDownload, TheTileDataOfASongInASubfolderLiesInThatSubfolder) {
    Serve("pop/", "S7");
    Outcome o = Download("pop/track.wav", "S7", 2);
    EXPECT_EQ(server.RequestCount("songs/pop/track.wav"), 1);
    EXPECT_EQ(server.RequestCount("songs/pop/S7.bytes"), 1);
    EXPECT_EQ(o.events, (std::vector<std::string>{"songDownloadFinished", "finished"}));
    ASSERT_TRUE(o.clip);
    EXPECT_EQ(o.clip->samples(), 800);
    EXPECT_EQ(o.clip->frequency(), 8000);
    EXPECT_EQ(o.tileText, "{\"BPM\":120}");
    auto& item = AssetDownloader::db.assets.at("S7");
    EXPECT_EQ(item.url, server.Url("songs/pop/track.wav"));
    // Hiding is on, yet the audio keeps its plain name: for songs it applies to the tile data
    // alone. That hidden name is built from the tile data's address together with the audio's file
    // name, not from "/S7.bytes".
    EXPECT_EQ(item.localPath, writable + "/track.wav");
    EXPECT_EQ(FileName(item.localPathTileData),
              CacheFileNames::HiddenName(server.Url("songs/pop/S7.bytes"), "/track.wav"));
    EXPECT_EQ(AssetDownloader::TileDataAddress("http://h/songs/pop/track.wav", "S7"),
              "http://h/songs/pop/S7.bytes");
}

// The total of 2 is the audio and the tile data of the first download, so the second added none.
// The handlers must still fire in the same order, as callers do not know whether a song was
// cached.
TEST_F(SongDownload, ACachedSongOfTheSameVersionMakesNoRequest) {
    Serve("", "S1");
    Download("track.wav", "S1", 4);
    AssetDownloader::Reload();
    Outcome o = Download("track.wav", "S1", 4);
    EXPECT_EQ(server.TotalRequests(), 2);
    EXPECT_FALSE(o.progress.empty());
    EXPECT_EQ(o.events, (std::vector<std::string>{"songDownloadFinished", "finished"}));
    ASSERT_TRUE(o.clip);
    EXPECT_EQ(o.clip->samples(), 800);
    EXPECT_EQ(o.tileText, "{\"BPM\":120}");
}

TEST_F(SongDownload, AVersionChangeDeletesBothOldFilesBeforeFetching) {
    Serve("", "S1");
    Download("track.wav", "S1", 1, false);
    // A copy, so the old paths remain at hand after the second download replaces the entry.
    auto old = AssetDownloader::db.assets.at("S1");
    ASSERT_TRUE(std::filesystem::exists(old.localPath) && std::filesystem::exists(old.localPathTileData));
    EXPECT_EQ(old.localPathTileData, writable + "/S1.bytes");

    // Only the audio is held, at its very start. Since the tile data's old file must be gone by
    // then as well, both deletions have to come before the first request.
    server.StallAt("songs/track.wav", {0.0f});
    Outcome o;
    downloader().DownloadAndCacheLevelData(server.Url("songs/track.wav"), "S1", 2, nullptr, o.Fail(),
                                           o.LevelFinished(), nullptr, false, 15);
    ASSERT_TRUE(Pump([&] { return server.RequestCount("songs/track.wav") == 2; }));
    EXPECT_FALSE(std::filesystem::exists(old.localPath));
    EXPECT_FALSE(std::filesystem::exists(old.localPathTileData));
    server.Release();
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    EXPECT_EQ(AssetDownloader::db.assets.at("S1").version, 2);
    EXPECT_TRUE(std::filesystem::exists(AssetDownloader::db.assets.at("S1").localPathTileData));
}

// Waits for finished, because Ended is already true at the audio's failure while the tile data is
// still to come. A song is stored only when both halves arrived, so the good tile data is not kept
// either.
TEST_F(SongDownload, FailedAudioStillFetchesTheTileDataAndCachesNothing) {
    server.AddFile("songs/S3.bytes", "{}");
    Outcome o = Download("gone.wav", "S3", 1, true, true);
    EXPECT_EQ(o.failures, std::vector<std::string>{"HTTP/1.1 404 Not Found"});
    EXPECT_EQ(o.events, (std::vector<std::string>{"songDownloadFinished", "finished"}));
    EXPECT_FALSE(o.clip);
    EXPECT_EQ(o.tileText, "{}");
    EXPECT_TRUE(AssetDownloader::db.assets.empty());
}

// Here the transfer succeeds and the bytes themselves are bad, so the failure names the store ID
// instead of an HTTP status. The rest goes as with a missing audio file: the tile data is
// delivered and nothing is stored.
TEST_F(SongDownload, AudioThatDoesNotDecodeFailsAndIsNotKept) {
    server.AddFile("songs/track.wav", "not a sound");
    server.AddFile("songs/S5.bytes", "{}");
    Outcome o = Download("track.wav", "S5", 1, true, true);
    EXPECT_TRUE(o.finished);
    EXPECT_FALSE(o.clip);
    EXPECT_EQ(o.failures, std::vector<std::string>{"The music of S5 does not decode"});
    EXPECT_TRUE(log.Contains("Cannot decode the audio of S5"));
    EXPECT_TRUE(AssetDownloader::db.assets.empty());
    EXPECT_EQ(root.Names("data"), std::vector<std::string>{}) << "nothing of the song was kept";
}

// Version and file still match, so only decoding the kept audio can reveal the damage. The second
// clip and the count of 2 show that it was replaced without a version change.
TEST_F(SongDownload, AKeptSongWhoseMusicNoLongerDecodesIsFetchedAgain) {
    Serve("", "S6");
    ASSERT_TRUE(Download("track.wav", "S6", 1).clip);
    std::ofstream(AssetDownloader::db.assets.at("S6").localPath, std::ios::trunc) << "spoilt";
    Outcome again = Download("track.wav", "S6", 1);
    EXPECT_TRUE(again.clip);
    EXPECT_EQ(server.RequestCount("songs/track.wav"), 2);
}

// The opposite of failed audio: the sound is good and reported, but without tile data finished
// never comes. The good audio is not stored on its own.
TEST_F(SongDownload, MissingTileDataFailsAndEndsTheDownload) {
    server.AddFile("songs/track.wav", Wav(10));
    Outcome o = Download("track.wav", "S4", 1);
    EXPECT_EQ(o.failures, std::vector<std::string>{"HTTP/1.1 404 Not Found"});
    EXPECT_EQ(o.events, std::vector<std::string>{"songDownloadFinished"});
    EXPECT_TRUE(log.Contains("Download error: HTTP/1.1 404 Not Found"));
    EXPECT_TRUE(AssetDownloader::db.assets.empty());
}

}  // namespace
}  // namespace MuvraTest
