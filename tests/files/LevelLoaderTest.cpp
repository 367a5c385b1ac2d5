// The game screen's song download: four events, through the real client and a loopback server.
#include "content/files/LevelLoader.h"

#include "core/game/GameManager.h"

#include <gtest/gtest.h>

#include "files/DownloadFixture.h"
#include "platform/storage/ContentSettings.h"
#include "support/TileDocumentBuilder.h"

namespace MuvraTest {
namespace {
using Vantu::Keyfall::LevelDataModel;
using Vantu::Keyfall::LevelLoader;
using Vantu::Keyfall::SongDataModel;
using Vantu::Keyfall::SongTileData;

// What the game screen hears from the loader.
struct Screen {
    // Events are kept in order of arrival. Progress has a list of its own, because the number of
    // its reports varies and would spoil the exact comparisons of this list.
    std::vector<std::string> events;
    std::vector<float> progress;
    std::string error;
    std::shared_ptr<LevelDataModel> level;
    std::shared_ptr<const SongTileData> tiles;
    Platform::AudioClipPtr clip;

    void OnProgress(float p) { progress.push_back(p); }
    void OnError(std::string m) {
        error = m;
        events.push_back("error");
    }
    void OnFinished() { events.push_back("downloadFinished"); }
    // Takes over the three results before adding the event, so a test that sees "parsed" finds
    // them filled.
    void OnParsed(bool ok, std::shared_ptr<LevelDataModel> l, std::shared_ptr<const SongTileData> t,
                  Platform::AudioClipPtr c) {
        EXPECT_TRUE(ok);
        level = std::move(l);
        tiles = std::move(t);
        clip = std::move(c);
        events.push_back("parsed");
    }
    // Connects all four events, and must run before the download starts or early ones would be
    // missed.
    void Listen(LevelLoader& loader) {
        loader.OnDownloadSongProgress.Connect(this, &Screen::OnProgress);
        loader.OnDownloadSongError.Connect(this, &Screen::OnError);
        loader.OnSongDownloadFinished.Connect(this, &Screen::OnFinished);
        loader.OnSongParsed.Connect(this, &Screen::OnParsed);
    }
};

// A loader in the game's world, the loopback server as its content address, and a Screen that
// records what it reports. No song is on the server until a test calls Serve.
class LevelLoaderTest : public DownloadTest {
protected:
    LevelLoaderTest() {
        // The loader builds its host address from this setting, so it is set before any download
        // begins.
        Platform::ContentSettings::SetBaseUrl(server.BaseUrl());
        song.storeID = "S9";
        song.songURL = "rock/s9.wav";
        song.version = 3;
        // The world owns the loader and this is a plain pointer, so it is no longer usable once a
        // test destroys the object.
        loader = &world().CreateObject("levelLoader").AddComponent<LevelLoader>();
        screen.Listen(*loader);
    }
    ~LevelLoaderTest() override {
        // The setting outlives the fixture, so it is pointed at the source tree's cdn folder and
        // not left on this test's server.
        Platform::ContentSettings::SetBaseUrl(Platform::ContentSettings::FolderUrl(MUVRA_SOURCE_DIR "/cdn"));
    }
    // The tile file lies in the audio's folder but takes its name from the store ID: rock/s9.wav
    // goes with rock/S9.bytes. The case of the letter matters.
    void Serve(std::string tileText) {
        server.AddFile("songs/rock/s9.wav", Wav(400));
        server.AddFile("songs/rock/S9.bytes", std::move(tileText));
    }

    SongDataModel song;
    LevelLoader* loader = nullptr;
    Screen screen;
};

TEST_F(LevelLoaderTest, ReportsProgressTheAudioAndThenTheParsedSong) {
    Serve(TileDocumentBuilder("S9", 3).Timing(128, 480, 2).Normals(5).Text());
    loader->DownLoadAndCacheSongData(song);
    EXPECT_EQ(loader->hostUrl, server.BaseUrl() + "songs/");
    EXPECT_TRUE(log.Contains("DownLoadAndCacheSongData rock/s9.wav"));
    // "downloadFinished" is not the last word, as parsing follows. The wait ends on whatever comes
    // after it, so an error ends it too and shows up in the comparison below.
    ASSERT_TRUE(Pump([&] { return !screen.events.empty() && screen.events.back() != "downloadFinished"; }));

    EXPECT_EQ(screen.events, (std::vector<std::string>{"downloadFinished", "parsed"}));
    EXPECT_FALSE(screen.progress.empty());
    ASSERT_TRUE(screen.level && screen.tiles && screen.clip);
    EXPECT_EQ(screen.level->songData.storeID, "S9");
    EXPECT_EQ(screen.tiles->BPM, 128);
    EXPECT_EQ(screen.tiles->titledata.size(), 5u);
    EXPECT_EQ(screen.clip->samples(), 400);
    // The downloader's database keeps the version given in the song record, 3.
    EXPECT_EQ(Vantu::Utils::AssetDownloader::db.assets.at("S9").version, 3);
}

TEST_F(LevelLoaderTest, TheLevelReportedIsTheGameManagersCurrentOne) {
    auto current = std::make_shared<LevelDataModel>();
    current->songData.storeID = "chosen";
    auto session = std::make_shared<Vantu::Keyfall::SessionDataModel>();
    session->currentLevel = current;
    // The loader is given no level here; it has to find the manager in the world and take the
    // level from its session.
    world().CreateObject("GameManager").AddComponent<Vantu::Keyfall::GameManager>().SetSessionData(session);
    Serve(TileDocumentBuilder("S9", 3).Normals(2).Text());
    loader->DownLoadAndCacheSongData(song);
    ASSERT_TRUE(Pump([&] { return screen.level != nullptr || !screen.error.empty(); }));
    // Compares the pointers, so an equal copy of the level would not pass.
    EXPECT_EQ(screen.level, current);
}

TEST_F(LevelLoaderTest, AfterTheGameManagerIsGoneTheLevelReportedIsTheLoadersOwn) {
    auto session = std::make_shared<Vantu::Keyfall::SessionDataModel>();
    session->currentLevel = std::make_shared<LevelDataModel>();
    auto& manager = world().CreateObject("GameManager");
    manager.AddComponent<Vantu::Keyfall::GameManager>().SetSessionData(session);
    world().Destroy(&manager);
    // Gives the world a step to carry out the destruction before the download starts.
    host.Step(1);
    Serve(TileDocumentBuilder("S9", 3).Normals(2).Text());
    loader->DownLoadAndCacheSongData(song);
    ASSERT_TRUE(Pump([&] { return screen.level != nullptr || !screen.error.empty(); }));
    // The test still holds the session, so its level is alive and this can tell a level taken from
    // the old manager from the loader's own.
    EXPECT_NE(screen.level, session->currentLevel);
    EXPECT_EQ(screen.level->songData.storeID, "S9");
}

TEST_F(LevelLoaderTest, TileDataThatDoesNotReadIsADownloadErrorAndARetryFetchesItAgain) {
    // The server answers this page as a normal file, so the download itself succeeds and only the
    // reading of the tiles fails. That is why "downloadFinished" comes before "error".
    Serve("<html>maintenance</html>");
    loader->DownLoadAndCacheSongData(song);
    ASSERT_TRUE(Pump([&] { return !screen.error.empty(); }));
    EXPECT_EQ(screen.error.rfind("The song's tile data could not be read", 0), 0u) << screen.error;
    EXPECT_EQ(screen.events, (std::vector<std::string>{"downloadFinished", "error"}));
    // Unreadable tile data must not be recorded as cached, or the retry would use it again. The
    // request count of 2 further down shows that the file was fetched anew.
    EXPECT_FALSE(Vantu::Utils::AssetDownloader::db.assets.count("S9"));

    server.AddFile("songs/rock/S9.bytes", TileDocumentBuilder("S9", 3).Normals(3).Text());
    loader->DownLoadAndCacheSongData(song);
    ASSERT_TRUE(Pump([&] { return screen.tiles != nullptr; }));
    EXPECT_EQ(server.RequestCount("songs/rock/S9.bytes"), 2);
    EXPECT_EQ(screen.tiles->titledata.size(), 3u);
}

TEST_F(LevelLoaderTest, ALoaderDestroyedDuringTheDownloadHearsNothingMore) {
    Serve(TileDocumentBuilder("S9", 3).Normals(2).Text());
    // Holds the tile file back until Release, so the loader is destroyed while its download is
    // certainly unfinished.
    server.StallAt("songs/rock/S9.bytes", {0.5f});
    loader->DownLoadAndCacheSongData(song);
    ASSERT_TRUE(Pump([&] { return !screen.events.empty(); }));
    world().Destroy(&loader->gameObject());
    host.Step(1);
    // Taken after the step that destroys the loader; anything added later would have come from a
    // loader that is gone.
    auto heard = screen.events;
    size_t progressHeard = screen.progress.size();
    server.Release();
    // The song's entry in the database shows that the download went on to its end without the
    // loader. Without this wait, the silence might only mean that nothing had happened yet.
    ASSERT_TRUE(Pump([&] { return Vantu::Utils::AssetDownloader::db.assets.count("S9") == 1; }));
    // A few more steps give late events the chance to arrive before the lists are compared.
    host.Step(3);
    EXPECT_EQ(screen.events, heard);
    EXPECT_EQ(screen.progress.size(), progressHeard);
}

TEST_F(LevelLoaderTest, AMissingSongIsADownloadError) {
    // Serve is not called, so the server has neither file and answers 404.
    loader->DownLoadAndCacheSongData(song);
    ASSERT_TRUE(Pump([&] { return screen.events.size() >= 2; }));
    EXPECT_EQ(screen.error, "HTTP/1.1 404 Not Found");
    // A failed transfer reports the error first and the end of the download after it, the reverse
    // of unreadable tile data. Code that listens can't rely on one order.
    EXPECT_EQ(screen.events[0], "error");
    EXPECT_EQ(screen.events[1], "downloadFinished");
}

}  // namespace
}  // namespace MuvraTest
