// The desktop programs' start-up on a headless World: every service in place and gone again, the
// preferences saved when the app pauses, the board's sounds from the built-in effects, and the songs
// muvra plays: a built-in one with its music, and a downloadable one through the level loader.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "backends/headless/HeadlessAudio.h"
#include "content/audio/AudioManager.h"
#include "content/catalogue/StoreDataModel.h"
#include "content/files/AssetDownloader.h"
#include "core/game/GameManager.h"
#include "data/GameManagerFixture.h"
#include "data/TempFolder.h"
#include "desktop/DesktopServices.h"
#include "desktop/SongFetcher.h"
#include "events/MessageBus.h"
#include "platform/app/AppEvents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/crypto/PasswordCipher.h"
#include "platform/midi/MidiFileReader.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/Resources.h"
#include "platform/storage/ContentSettings.h"
#include "platform/storage/Storage.h"
#include "reporting/analytics/AnalyticsHelper.h"
#include "support/FileText.h"
#include "support/HeadlessFixture.h"

using MuvraTest::ReadFile;

namespace {
namespace fs = std::filesystem;
using Vantu::Keyfall::SongFetcher;

// Starts the desktop services on a headless World and checks what they leave behind, in files, in
// process-wide singletons and in loaded songs. DesktopStart builds the services over a data folder
// inside its own temporary folder and takes them down again before that folder goes.
// DownloadableSong adds a private content folder and points the base URL at it, and SongFetcher
// keeps the frame loop turning through the Step() callback while it waits. Tests that need
// generated content skip when it has not been built. The last test runs the built program as a
// child process and reads its output and log.
bool HasFiles(const fs::path& dir, const std::string& extension) {
    std::error_code ec;
    // With the error code, opening a missing folder gives an empty range instead of throwing, so
    // the answer is then false. Only the folder itself is searched, not its subfolders, and the
    // extension must carry its dot, as in ".ogg".
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == extension) return true;
    return false;
}

class DesktopStart : public MuvraTest::HeadlessTest {
protected:
    // The TempFolder member is built before this body runs and has already pointed the preferences
    // at its own "prefs" subfolder. Building the services moves them into the data folder, which
    // the first test checks.
    DesktopStart() {
        Platform::HeadlessAudio::Install(world());
        // Nothing creates this subfolder here. It exists afterwards because starting the services
        // makes it.
        data = folder.path() / "data";
        services = std::make_unique<Backends::DesktopServices>(
            world(), Backends::DesktopServices::Options{data.string(), false});
        Vantu::Utils::AssetDownloader::Reload();
    }
    // The services hold the World of the base class, so they go first, while it is still alive.
    // The base URL is process-wide and DownloadableSong changes it, so it is set back to the
    // project's cdn/ before the downloader reloads; otherwise the next test would look in a
    // deleted folder.
    ~DesktopStart() override {
        services.reset();
        Platform::ContentSettings::SetBaseUrl(Platform::ContentSettings::FolderUrl(MUVRA_SOURCE_DIR "/cdn"));
        Vantu::Utils::AssetDownloader::Reload();
    }
    // Each call advances the game by one frame of 2 ms and then sleeps for a real millisecond,
    // which gives work outside the frame loop time to finish. The callback captures the fixture,
    // so it must not outlive the test.
    SongFetcher::Step Step() {
        return [this] {
            host.StepFrame(0.002);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        };
    }

    // Declared before the services so that it is destroyed after them: the folder is deleted only
    // when nothing writes to it any more.
    MuvraTest::TempFolder folder;
    fs::path data;
    std::unique_ptr<Backends::DesktopServices> services;
};

TEST_F(DesktopStart, EveryServiceIsInstalledInTheDataFolderAndRemovedAtTheEnd) {
    EXPECT_EQ(Platform::Storage::WritablePath(), data.string());
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(Platform::PlayerPrefs::filePath(), data / Platform::PlayerPrefs::FILE_NAME);
    // Compares addresses: the current client must be the very object the services own, not just
    // some client.
    EXPECT_EQ(Platform::WebClient::Current(), &services->network().client());
    EXPECT_NE(Platform::MidiFileReader::Installed(), nullptr);
    EXPECT_NE(world().Service<Platform::AudioSystem>().loader(), nullptr);
    ASSERT_NE(Platform::PasswordCipher::Current(), nullptr);
    const std::vector<uint8_t> plain{1, 2, 3, 4};
    // Sealing must change the bytes, and opening with the same password must give back exactly the
    // four that went in.
    auto sealed = Platform::PasswordCipher::Current()->Seal("pw", plain);
    ASSERT_TRUE(sealed);
    EXPECT_NE(*sealed, plain);
    EXPECT_EQ(Platform::PasswordCipher::Current()->Open("pw", *sealed), plain);
    EXPECT_TRUE(Vantu::Utils::AudioManager::Instance().isInitialized);

    // The current client and cipher are reached through static calls, so they must be cleared when
    // their owner goes, or they would point at destroyed objects.
    services.reset();
    EXPECT_EQ(Platform::WebClient::Current(), nullptr);
    EXPECT_EQ(Platform::PasswordCipher::Current(), nullptr);
}

// One logged event has to reach all three files. They are read only after some frames and a
// Shutdown.
TEST_F(DesktopStart, AnalyticsReportsLandInTheJsonLineFilesOfTheDataFolder) {
    Vantu::Utils::AnalyticsHelper::Instance().LogSongstart("Ode to Joy", 1, 0);
    host.Step(3);
    services->Shutdown();
    for (const char* name :
         {Platform::LocalEngineAnalytics::FILE_NAME, Platform::LocalPlayerEventLog::FILE_NAME,
          Platform::LocalMobileAnalytics::FILE_NAME})
        EXPECT_NE(ReadFile(data / name).find("song_start"), std::string::npos) << name;
}

namespace {
// Counts deliveries. The bus is given its address together with the method, and the same pair is
// needed to unsubscribe.
struct LifeWatcher {
    int heard = 0;
    void OnLifeChanged(const Vantu::Utils::Message&) { ++heard; }
};
}  // namespace

TEST_F(DesktopStart, TheBusRunsFromTheStartSoAnAnnouncementReachesItsSubscriber) {
    using namespace Vantu::Utils;
    LifeWatcher watcher;
    MessageBus::Instance().Subscribe(MessageBusType::LifeChanged, &watcher, &LifeWatcher::OnLifeChanged);
    MessageBus::Annouce(Message(MessageBusType::LifeChanged));
    EXPECT_EQ(watcher.heard, 0);  // queued for the frame loop
    host.Step();
    EXPECT_EQ(watcher.heard, 1);
    // The bus would have logged this text had the message come too early, so its absence shows
    // that the services had already initialised it.
    EXPECT_FALSE(log.Contains("before Initialize"));
    // The watcher is a local object, so it must leave the bus before it goes out of scope.
    MessageBus::Instance().Unsubscribe(MessageBusType::LifeChanged, &watcher, &LifeWatcher::OnLifeChanged);
}

TEST_F(DesktopStart, PausingAndEndingSaveThePreferencesAndTellTheGameManager) {
    MuvraTest::RecordingServices recorded;
    Vantu::Keyfall::GameManager::Instance().SetServices(&recorded);
    Platform::PlayerPrefs::SetInt("muvraTestKey", 7);

    world().Service<Platform::AppEvents>().RaisePause(true);
    // No frame is stepped between the pause and this read, so the preferences must be written
    // during the RaisePause call itself.
    EXPECT_NE(ReadFile(data / Platform::PlayerPrefs::FILE_NAME).find("muvraTestKey"), std::string::npos);
    EXPECT_EQ(recorded.pushes, (std::vector<bool>{true}));
    world().Service<Platform::AppEvents>().RaisePause(false);
    EXPECT_EQ(recorded.pushes.size(), 2u);

    // Set after the save made on pausing, so finding this key in the file proves that Shutdown
    // saves by itself. Shutdown also makes the third push, after those for pausing and resuming,
    // and the destruction that follows adds none.
    Platform::PlayerPrefs::SetInt("muvraTestLater", 1);
    services->Shutdown();
    services.reset();  // a second time at destruction changes nothing
    EXPECT_NE(ReadFile(data / Platform::PlayerPrefs::FILE_NAME).find("muvraTestLater"), std::string::npos);
    EXPECT_EQ(recorded.pushes.size(), 3u);
    // The recorder lives on this test's stack while the GameManager outlives the test, so the
    // pointer has to be taken back.
    Vantu::Keyfall::GameManager::Instance().SetServices(nullptr);
}

TEST_F(DesktopStart, ALossOnTheBoardPlaysTheBuiltInLoseSound) {
    if (!services->effectsLoaded())
        GTEST_SKIP() << "assets/sounds/ has not been made (cmake --build --preset debug makes the content)";
    auto& audio = Vantu::Utils::AudioManager::Instance();
    // Asserted, not just expected, because index 1 is read below.
    ASSERT_EQ(audio.cachedSound.size(), 4u);
    audio.PlaySfx(1, -1);  // what the board asks for when a run is lost
    int playing = 0;
    // Exactly one voice may play, and it must hold the cached clip itself, not another one.
    for (auto* voice : audio.sfxPlayers)
        if (voice->isPlaying()) {
            ++playing;
            EXPECT_EQ(voice->clip(), audio.cachedSound[1]);
        }
    EXPECT_EQ(playing, 1);
    EXPECT_GT(audio.cachedSound[1]->length(), 0.0f);
}

TEST_F(DesktopStart, ABuiltInSongLoadsWithItsMusic) {
    if (!HasFiles(Platform::Resources::root() / "songs", ".bytes"))
        GTEST_SKIP() << "no built-in songs in " << (Platform::Resources::root() / "songs")
                     << " (cmake --build --preset debug makes the content)";
    SongFetcher::Song song;
    ASSERT_TRUE(SongFetcher::LoadBuiltIn(world(), "ode_to_joy", song));
    EXPECT_TRUE(song.builtIn);
    EXPECT_EQ(song.tiles.songDataModel.storeID, "ode_to_joy");
    EXPECT_FALSE(song.tiles.titledata.empty());
    ASSERT_NE(song.clip, nullptr);
    EXPECT_GT(song.clip->length(), 0.0f);
    // An unknown id is reported through the return value, even when the song passed in already
    // holds a loaded one.
    EXPECT_FALSE(SongFetcher::LoadBuiltIn(world(), "no_such_song", song));
}

// The project's cdn/ copied (catalogue and one song) into a folder the test owns, served through file://.
class DownloadableSong : public DesktopStart {
protected:
    // Runs after the constructor, so the services are already up when the base URL changes. A skip
    // here also keeps the test body from running.
    void SetUp() override {
        const fs::path cdn = fs::path(MUVRA_SOURCE_DIR) / "cdn";
        if (!fs::exists(cdn / "songs" / "canon_in_d.bytes") || !fs::exists(cdn / "songs" / "canon_in_d.ogg"))
            GTEST_SKIP() << "cdn/songs/ has not been made (cmake --build --preset debug makes the content)";
        content = folder.path() / "cdn";
        // copy_file does not create folders, so the target must exist first. The copy lets a test
        // delete songs without touching the project's own cdn/.
        fs::create_directories(content / "songs");
        for (const char* name :
             {"version.txt", "store.csv", "songs/canon_in_d.bytes", "songs/canon_in_d.ogg"})
            fs::copy_file(cdn / name, content / name);
        Platform::ContentSettings::SetBaseUrl(Platform::ContentSettings::FolderUrl(content.string()));
    }
    fs::path content;
};

TEST_F(DownloadableSong, ComesThroughTheLevelLoaderAndIsCachedForTheNextTime) {
    Vantu::Keyfall::StoreDataModel catalogue;
    std::string error;
    ASSERT_TRUE(SongFetcher::LoadCatalogue(Step(), catalogue, &error)) << error;
    const Vantu::Keyfall::SongDataModel* record = nullptr;
    // The record points into the catalogue's list, so the catalogue must stay alive and unchanged
    // while it is used.
    for (auto& s : catalogue.listAllSongs)
        if (s.storeID == "canon_in_d") record = &s;
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->songURL.empty());

    std::vector<float> progress;
    SongFetcher::Song song;
    ASSERT_TRUE(SongFetcher::Fetch(world(), Step(), *record, song, &error, [&](float p) {
        progress.push_back(p);
    })) << error;
    EXPECT_FALSE(song.builtIn);
    EXPECT_EQ(song.tiles.songDataModel.storeID, "canon_in_d");
    EXPECT_EQ(song.tiles.songDataModel.speedTable, record->speedTable);  // the catalogue's speeds
    EXPECT_FALSE(song.tiles.titledata.empty());
    ASSERT_NE(song.clip, nullptr);
    EXPECT_GT(song.clip->length(), 0.0f);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);

    // Gone from the server: the copy in the data folder plays.
    fs::remove_all(content / "songs");
    // A fresh Song, so nothing from the first fetch can make these checks pass. Only songs/ is
    // gone; the catalogue files remain.
    SongFetcher::Song again;
    ASSERT_TRUE(SongFetcher::Fetch(world(), Step(), *record, again, &error)) << error;
    ASSERT_NE(again.clip, nullptr);
    EXPECT_EQ(again.tiles.titledata.size(), song.tiles.titledata.size());

    // Neither on the server nor cached, as this name was never fetched. The fetch must fail and
    // the error must name the song.
    Vantu::Keyfall::SongDataModel missing = *record;
    missing.storeID = "not_there";
    missing.songURL = "not_there.ogg";
    EXPECT_FALSE(SongFetcher::Fetch(world(), Step(), missing, again, &error));
    EXPECT_NE(error.find("not_there"), std::string::npos) << error;
}

// The program itself, headless: `muvra --song` of a downloadable song from a file:// content folder.
TEST_F(DownloadableSong, MuvraPlaysItHeadlessAfterDownloadingIt) {
    // Resolves the link to the running test and goes up two levels: <build>/tests/program leads to
    // <build>/bin/muvra.
    const fs::path muvra = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "muvra";
    ASSERT_TRUE(fs::is_regular_file(muvra)) << "build muvra first";
    const fs::path out = folder.path() / "out.txt";
    const fs::path played = folder.path() / "played";
    // The quotes keep paths with blanks whole. The program gets a data folder of its own, so
    // nothing is cached and it has to download. Both output streams end up in one file, so the
    // checks below cover both.
    const std::string command = "'" + muvra.string() +
                                "' --headless --seconds 3 --song canon_in_d --content '" +
                                Platform::ContentSettings::FolderUrl(content.string()) + "' --data '" +
                                played.string() + "' > '" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(out);
    const std::string text = ReadFile(out);
    for (const char* line : {"download 100%", "muvra: canon_in_d version 1", "from the content server",
                             "\"endReason\":\"time\""})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from:\n" << text;
    EXPECT_EQ(text.find("demo song"), std::string::npos);
    EXPECT_TRUE(HasFiles(played, ".ogg")) << "the song's music was not cached in the data folder";
    // The console kept to warnings; the information lines are in the data folder's log file.
    EXPECT_EQ(text.find("started; data folder"), std::string::npos) << text;
    // This local string hides the fixture's log of the same name, which belongs to the test
    // process and not to the child.
    const std::string log = ReadFile(played / "logs" / "muvra.log");
    EXPECT_NE(log.find("info started; data folder"), std::string::npos) << log;
    EXPECT_NE(log.find("download 100%"), std::string::npos) << log;
}

}  // namespace
