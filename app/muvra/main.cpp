// The game on the desktop. `muvra` plays a built-in song; `muvra --song STOREID` plays any song of the
// catalogue (downloaded and cached like the game does); `muvra --play TILES.json [--audio FILE]` plays one
// tile document. With no display a simulated player plays it headless. The code-made demo song is played
// only when the content has not been built.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DemoSong.h"
#include "WindowGame.h"
#include "backends/headless/HeadlessAudio.h"
#include "backends/headless/HeadlessHost.h"
#include "backends/local/FlockDataFolderLock.h"
#include "backends/sdl/SdlHost.h"
#include "backends/sdl/audio/SdlAudio.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "backends/sdl/render/Offscreen.h"
#include "content/files/AssetDownloader.h"
#include "content/files/LevelLoader.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "content/tiles/SongDataModel.h"
#include "core/game/GameConsts.h"
#include "core/game/GameManager.h"
#include "core/profile/ProfileHelper.h"
#include "core/startup/GameDataRefresh.h"
#include "desktop/DesktopServices.h"
#include "desktop/HeadlessGame.h"
#include "desktop/PlayerServices.h"
#include "desktop/SongFetcher.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayPlayer.h"
#include "meta/game/MainGameSceneController.h"
#include "meta/game/WatchRequest.h"
#include "meta/navigation/SceneManager.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/scenes/SceneStack.h"
#include "platform/script/ScriptRunner.h"
#include "platform/storage/ContentSettings.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"

using namespace Platform;

namespace {

struct Options {
    std::string tiles;
    std::string audio;
    std::string song;     // a storeID of the catalogue
    std::string replay;   // a replay file to watch
    std::string content;  // the content server's base URL
    std::string cloud;    // the cloud service's URL; empty: the configured one, else the embedded backend
    std::string data;     // the player's data folder
    bool list = false;
    bool verbose = false;
    std::string script;  // a flow script for the game
    bool help = false;
    bool autoPlay = false;
    bool bot = false;
    bool fullScreen = false;
    bool vsync = true;
    bool headless = false;
    double seconds = 0;       // 0: until the window closes
    std::string screenshot;   // saved at the end
    double frameRate = 0;     // 0: the display's
    bool software = false;    // our software renderer even with a GPU
    bool frameStats = false;  // the frames' intervals printed at the end
};

void Usage(FILE* to) {
    std::fprintf(
        to,
        "usage: muvra [--song STOREID | --play TILES.json [--audio FILE] | --replay FILE.mvr | --list |\n"
        "              --script FILE]\n"
        "             [--content URL] [--cloud URL] [--data DIR] [--auto | --bot] [--fullscreen] "
        "[--no-vsync] "
        "[--headless]\n"
        "             [--seconds N] [--screenshot FILE.png] [--verbose] [--frame-rate N] [--software]\n"
        "             [--frame-stats]\n"
        "  no song: the game from its first screen (the splash, the login, the landing screen); --script:\n"
        "  the game driven by a flow script (the commands of muvra-sim app); --auto or --bot without a "
        "song:\n"
        "  the first built-in song; --song: a built-in song, else downloaded from the content\n"
        "  server (--content, default the project's cdn/) and cached in the data folder (--data, default\n"
        "  $MUVRA_DATA_DIR or ~/.local/share/muvra); --list: the catalogue's songs\n"
        "  --cloud: keep the player with a muvra-cloud service (default: the configuration's cloudURL,\n"
        "  else the embedded backend in the data folder)\n"
        "  --auto: the song plays itself (listen mode); --bot: a simulated player plays it\n"
        "  the console shows warnings and errors (--verbose: everything); every line goes to the log file\n"
        "  logs/muvra.log in the data folder\n"
        "  the player is kept in the data folder: a run spends a heart, hearts come back over time\n"
        "  keys: D F J K play the four columns, Escape is back (pauses a run), F11 full screen\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            return true;
        }
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string value;
        if (a == "--play") {
            if (!next(o.tiles)) return false;
        } else if (a == "--song") {
            if (!next(o.song)) return false;
        } else if (a == "--replay") {
            if (!next(o.replay)) return false;
        } else if (a == "--content") {
            if (!next(o.content)) return false;
        } else if (a == "--cloud") {
            if (!next(o.cloud)) return false;
        } else if (a == "--data") {
            if (!next(o.data)) return false;
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--script") {
            if (!next(o.script)) return false;
        } else if (a == "--audio") {
            if (!next(o.audio)) return false;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--auto") {
            o.autoPlay = true;
        } else if (a == "--fullscreen") {
            o.fullScreen = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--frame-rate") {
            if (!next(value)) return false;
            o.frameRate = std::atof(value.c_str());
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seconds") {
            if (!next(value)) return false;
            o.seconds = std::atof(value.c_str());
        } else if (a == "--screenshot") {
            if (!next(o.screenshot)) return false;
        } else {
            return false;
        }
    }
    return !o.song.empty() + !o.tiles.empty() + o.list + !o.script.empty() + !o.replay.empty() <= 1;
}

bool LoadTiles(const std::string& path, Vantu::Keyfall::SongTileData& out) {
    std::string error;
    auto doc = Vantu::Keyfall::SaveBinarySongDataSystem::LoadDocumentFile(path, &error);
    if (!doc) {
        std::fprintf(stderr, "muvra: %s\n", error.c_str());
        return false;
    }
    out = std::move(*doc);
    return true;
}

using Vantu::Keyfall::SongFetcher;

// The catalogue through the game manager, refreshed as the start-up does it.
bool LoadCatalogue(const SongFetcher::Step& step, Vantu::Keyfall::StoreDataModel& catalogue,
                   std::string* error) {
    if (!Vantu::Keyfall::GameDataRefresh::Run(step, error)) return false;
    catalogue = *Vantu::Keyfall::GameManager::Instance().StoreData();
    return true;
}

int ListCatalogue(const SongFetcher::Step& step) {
    Vantu::Keyfall::StoreDataModel catalogue;
    std::string error;
    if (!LoadCatalogue(step, catalogue, &error)) {
        std::fprintf(stderr, "muvra: no catalogue from %s: %s\n", ContentSettings::BaseUrl().c_str(),
                     error.c_str());
        return 1;
    }
    for (auto& song : catalogue.listAllSongs)
        std::printf("%-28s %-36s %s\n", song.storeID.c_str(), song.name.c_str(),
                    song.songURL.empty() ? "built in" : "download");
    return 0;
}

// The first built-in song (by name) whose tile data reads; false when the content has not been built.
bool FirstBuiltInSong(Vantu::Keyfall::SongDataModel& out) {
    std::vector<std::string> ids;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(Resources::root() / "songs", ec))
        if (entry.path().extension() == ".bytes") ids.push_back(entry.path().stem().string());
    std::sort(ids.begin(), ids.end());
    for (auto& id : ids)
        if (auto tiles = Vantu::Keyfall::SaveBinarySongDataSystem::LoadTileDataFromResource(id)) {
            out = tiles->songDataModel;
            out.storeID = id;
            out.songURL.clear();
            return true;
        }
    return false;
}

// A tile document of the player's own (or the code-made demo) played as a built-in song: the game
// screen reads it and its music from here instead of the resources.
void HandInSong(Vantu::Keyfall::SongTileData tiles, AudioClipPtr music, Vantu::Keyfall::SongDataModel& song) {
    using Vantu::Keyfall::MainGameSceneController;
    if (tiles.songDataModel.storeID.empty()) tiles.songDataModel.storeID = "own_song";
    song = tiles.songDataModel;
    song.songURL.clear();
    auto document = std::make_shared<Vantu::Keyfall::SongTileData>(std::move(tiles));
    MainGameSceneController::programTiles = [document](const std::string&) {
        return std::optional<Vantu::Keyfall::SongTileData>(*document);
    };
    MainGameSceneController::programMusic = [music](const std::string&) { return music; };
}

// Frames until the landing screen; a simulated player (or nobody at a headless game) logs in as a
// guest on a first launch.
bool ReachLanding(Vantu::Keyfall::GameScriptHost& game, bool tapGuest, double maxSeconds,
                  const std::function<bool()>& open) {
    for (double t = 0; t < maxSeconds && open(); t += game.FrameSeconds()) {
        if (game.CurrentScene() == "Landing") return true;
        std::string why;
        if (tapGuest && game.IsShown("guestButton") && game.Tap("guestButton", why))
            std::printf("muvra: a simulated player logs in as a guest\n");
        game.Frame();
    }
    return game.CurrentScene() == "Landing";
}

// A replay file as the game takes one: null (said why) when it is not a whole replay.
std::shared_ptr<const Vantu::Keyfall::Replay> ReadReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "muvra: cannot read the replay %s\n", path.c_str());
        return nullptr;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    auto replay = Vantu::Keyfall::ReplayFile::Read(bytes.str(), &error);
    if (!replay) {
        std::fprintf(stderr, "muvra: %s is refused: %s\n", path.c_str(), error.c_str());
        return nullptr;
    }
    return std::make_shared<const Vantu::Keyfall::Replay>(std::move(*replay));
}

// A replay watched on the game screen, when its song is in the catalogue.
bool WatchReplay(const std::string& path) {
    auto replay = ReadReplay(path);
    if (!replay) return false;
    auto& manager = Vantu::Keyfall::GameManager::Instance();
    const Vantu::Keyfall::SongDataModel* record = nullptr;
    if (auto* store = manager.StoreData())
        for (const auto& song : store->listAllSongs)
            if (song.storeID == replay->header.storeID) record = &song;
    if (!record) {
        std::fprintf(stderr, "muvra: %s is refused: its song \"%s\" is not in the catalogue\n", path.c_str(),
                     replay->header.storeID.c_str());
        return false;
    }
    if (!manager.SessionData()) manager.SetSessionData(std::make_shared<Vantu::Keyfall::SessionDataModel>());
    auto level = std::make_shared<Vantu::Keyfall::LevelDataModel>();
    level->songData = *record;
    manager.SessionData()->currentLevel = std::move(level);
    Vantu::Keyfall::WatchRequest request;
    request.replay = std::move(replay);
    Vantu::Keyfall::SceneManager::Instance().OpenScene(Vantu::Keyfall::ProjectConstants::Scenes::MainGame,
                                                       request);
    std::printf("muvra: watching %s (%s)\n", path.c_str(), record->name.c_str());
    return true;
}

// The song the options ask for, chosen as the home list would choose it; false (said) when none.
bool ChooseSong(const Options& o, Vantu::Keyfall::GameScriptHost& game) {
    Vantu::Keyfall::SongDataModel song;
    if (!o.replay.empty()) return WatchReplay(o.replay);
    if (!o.tiles.empty()) {
        Vantu::Keyfall::SongTileData tiles;
        if (!LoadTiles(o.tiles, tiles)) return false;
        AudioClipPtr music;
        if (!o.audio.empty()) {
            std::string error;
            music = game.world().Service<AudioSystem>().loader()->LoadFile(o.audio, error);
            // The run works without its music: only the sound is missing.
            if (!music)
                std::fprintf(stderr, "muvra: music %s not loaded (%s); playing without it\n", o.audio.c_str(),
                             error.c_str());
        }
        HandInSong(std::move(tiles), std::move(music), song);
        Vantu::Keyfall::GameScriptHost::PlaySong(song);
        return true;
    }
    if (!o.song.empty()) {
        std::string outcome;
        if (game.OpenSong(o.song, outcome)) {
            std::printf("muvra: %s: %s\n", o.song.c_str(), outcome.c_str());
            return true;
        }
        if (auto tiles = Vantu::Keyfall::SaveBinarySongDataSystem::LoadTileDataFromResource(o.song)) {
            std::printf("muvra: %s is built in (not in the catalogue)\n", o.song.c_str());
            song = tiles->songDataModel;
            song.storeID = o.song;
            song.songURL.clear();
            Vantu::Keyfall::GameScriptHost::PlaySong(song);
            return true;
        }
        std::fprintf(stderr, "muvra: no song %s (%s; muvra --list shows them)\n", o.song.c_str(),
                     outcome.c_str());
        return false;
    }
    if (auto* store = Vantu::Keyfall::GameManager::Instance().StoreData())
        for (auto& record : store->listAllSongs)
            if (record.songURL.empty() &&
                Vantu::Keyfall::SaveBinarySongDataSystem::LoadTileDataFromResource(record.storeID)) {
                std::printf("muvra: playing the built-in song %s\n", record.storeID.c_str());
                Vantu::Keyfall::GameScriptHost::PlaySong(record);
                return true;
            }
    if (FirstBuiltInSong(song)) {
        std::printf("muvra: playing the built-in song %s\n", song.storeID.c_str());
        Vantu::Keyfall::GameScriptHost::PlaySong(song);
        return true;
    }
    std::printf(
        "muvra: no built-in songs in %s (the content is made by cmake --build); playing the demo song\n",
        (Resources::root() / "songs").string().c_str());
    auto tiles = MuvraApp::DemoSong::Tiles();
    auto music = MuvraApp::DemoSong::Music(tiles);
    HandInSong(std::move(tiles), std::move(music), song);
    Vantu::Keyfall::GameScriptHost::PlaySong(song);
    return true;
}

// The game screen's controller while it is open.
Vantu::Keyfall::MainGameSceneController* GameScreen() {
    auto* stack = SceneStack::Instance();
    auto* scene = stack ? stack->Find("MainGame") : nullptr;
    return scene ? scene->gameObject().GetComponent<Vantu::Keyfall::MainGameSceneController>() : nullptr;
}

// How well the music kept to the board.
void PrintMusicFigures() {
    auto* game = GameScreen();
    if (!game) return;
    const auto& f = game->MusicFigures();
    std::printf(
        "muvra: music against the board over %.1f s at most (%d stretch(es)): worst drift %.1f ms "
        "(%.1f s into its stretch), median %.1f ms over %lld frames; stalls: %d of the frames, %d of "
        "the sound (largest gap in one %.1f ms); %d jump(s) of the music; the sound card's rate "
        "corrected by %+.2f %%, the rate's swing from frame to frame %.2f %%; audio offset %d ms\n",
        f.longestSeconds, f.stretches, f.worstSeconds * 1000, f.worstAt, f.MedianSeconds() * 1000,
        static_cast<long long>(f.samples), f.frameStalls, f.musicStalls, f.worstStallSeconds * 1000, f.jumps,
        game->MusicClockCorrection() * 100, f.RateSwing() * 100, game->audioOffsetMs());
}

// A song on the game screen: the game starts as it always does, the song is chosen once the landing
// screen is there, then a person, the listen mode or a simulated player plays it.
int PlaySongOnGameScreen(const Options& o, Vantu::Keyfall::GameScriptHost& game, bool simulated,
                         const std::function<bool()>& open) {
    if (!ReachLanding(game, simulated || o.bot || o.autoPlay, 120, open)) {
        std::fprintf(stderr, "muvra: the game did not reach the landing screen (%s)\n",
                     game.CurrentScene().c_str());
        return 1;
    }
    Vantu::Keyfall::GameConsts::isPlayAuto = o.autoPlay;
    if (!ChooseSong(o, game)) return 1;
    // The download's progress on the console as on the screen, and what was played once it is ready.
    Vantu::Keyfall::MainGameSceneController* screen = nullptr;
    for (int frame = 0; frame < 120 && !(screen = GameScreen()); ++frame) game.Frame();
    if (screen && screen->levelLoader)
        screen->levelLoader->OnDownloadSongProgress.Connect(
            decltype(screen->levelLoader->OnDownloadSongProgress)::Callback::FromCallable(
                [](float p) { Log::Progress("download", p); }));
    if (!o.replay.empty()) {
        // Watched to its end (the screen goes back to the landing screen then), the window closed or
        // --seconds passed; what it came to is printed as the simulator prints a run.
        const double began = game.world().time().realtimeSinceStartup;
        Vantu::Keyfall::ReplayPlayer* watching = nullptr;
        while (open() && (o.seconds <= 0 || game.world().time().realtimeSinceStartup - began < o.seconds)) {
            auto* now = GameScreen();
            if (now && now->Watching()) watching = now->Watching();
            if (watching && (!now || now->Watching() != watching)) break;
            if (watching && watching->ended()) {
                std::printf("%s\n", Json::Dump(watching->summary().ToJson()).c_str());
                watching = nullptr;
                game.Frame();
                break;
            }
            game.Frame();
        }
        std::printf("muvra: left on %s\n", game.CurrentScene().c_str());
        return 0;
    }
    if (o.bot || simulated) {
        Platform::ScriptBotOrder order;
        order.maxSeconds = o.seconds > 0 ? o.seconds : 30;
        std::string outcome;
        const bool played = game.Bot(order, outcome);
        if (auto* game = GameScreen(); game && game->TilesData()) {
            const auto& song = game->LevelData().songData;
            std::printf("muvra: %s version %d, %zu tiles, %s\n", song.storeID.c_str(), song.version,
                        game->TilesData()->titledata.size(),
                        song.songURL.empty() ? "built in" : "from the content server");
        }
        std::printf("muvra: the simulated player: %s\n", outcome.c_str());
        std::printf("%s\n", Json::Dump(game.lastRun().ToJson()).c_str());
        PrintMusicFigures();
        return played || game.lastRun().endReason == "time" ? 0 : 1;
    }
    // Listen mode: nobody is there to read the tutorial of a first run.
    if (o.autoPlay) {
        for (int frame = 0; frame < 600 && open() && screen &&
                            screen->currentState !=
                                Vantu::Keyfall::MainGameSceneController::UIState::TransitioningToGamePlay;
             ++frame)
            game.Frame();
        game.ReadTutorial();
    }
    const double began = game.world().time().realtimeSinceStartup;
    while (open() && (o.seconds <= 0 || game.world().time().realtimeSinceStartup - began < o.seconds))
        game.Frame();
    std::printf("muvra: left on %s\n", game.CurrentScene().c_str());
    PrintMusicFigures();
    return 0;
}

Backends::DesktopServices::Options ServiceOptions(const Options& o) {
    Backends::DesktopServices::Options s;
    s.dataDir = o.data;
    s.cloudUrl = o.cloud;
    return s;
}

// The content server and the download cache of the data folder the services chose.
void PointAtContent(const Options& o) {
    if (!o.content.empty()) ContentSettings::SetBaseUrl(o.content);
    Vantu::Utils::AssetDownloader::Reload();
}

// A flow script against the game; its exit code (0 passed, 1 an expectation failed, 2 unreadable).
int RunScript(Platform::ScriptHost& game, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "muvra: cannot read %s\n", path.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    Platform::ScriptRunner runner(game);
    return runner.RunText(text.str());
}

// The catalogue's songs, fetched as the start-up fetches the catalogue.
int RunList(const Options& o) {
    HeadlessHost host(540, 960, 60);
    HeadlessAudio::Install(host.world());
    Backends::DesktopServices services(host.world(), ServiceOptions(o));
    PointAtContent(o);
    SongFetcher::Step step = [&host] {
        host.StepFrame(0.002);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    const int code = ListCatalogue(step);
    services.Shutdown();
    return code;
}

}  // namespace

bool SongMode(const Options& o) {
    return !o.song.empty() || !o.tiles.empty() || !o.replay.empty() || o.bot || o.autoPlay;
}

// The game from its first scene, headless: as far as the landing screen, the script's end, or a song
// played on the game screen by a simulated player.
int RunHeadlessGame(const Options& o) {
    Backends::HeadlessGame::Options g;
    g.content = o.content;
    g.cloud = o.cloud;
    g.data = o.data;
    if (!o.screenshot.empty()) g.screenshots = std::filesystem::path(o.screenshot).parent_path().string();
    std::unique_ptr<Offscreen> screen;
    g.shoot = [&screen](World& world, const std::string& path, std::string& error) {
        if (!screen) screen = std::make_unique<Offscreen>(world.screenWidth(), world.screenHeight());
        screen->Render(world);
        if (screen->ok() && screen->SavePng(path)) return true;
        error = "the software renderer did not draw it";
        return false;
    };
    Backends::HeadlessGame game(g);
    if (!o.script.empty()) return RunScript(game, o.script);
    auto shoot = [&] {
        std::string where;
        if (!o.screenshot.empty() &&
            game.Screenshot(std::filesystem::path(o.screenshot).stem().string(), where))
            std::printf("screenshot: %s\n", where.c_str());
    };
    if (SongMode(o)) {
        const int code = PlaySongOnGameScreen(o, game, true, [] { return true; });
        shoot();
        return code;
    }
    // On a first launch nobody is there to choose: the simulated player logs in as a guest.
    game.RunUntilScene("NewSplashScreen", 5);
    game.Run(0.5);
    std::string why;
    if (game.IsShown("guestButton") && game.Tap("guestButton", why))
        std::printf("muvra: a simulated player logs in as a guest\n");
    const bool landed = game.RunUntilScene("Landing", o.seconds > 0 ? o.seconds : 120);
    std::printf("muvra: %s after %.2f s of game time\n",
                landed ? "the landing screen" : game.CurrentScene().c_str(), game.gameSeconds());
    shoot();
    return landed ? 0 : 1;
}

// The game in the window until it is closed, the player quits, --seconds pass or the script ends; with
// a song, straight on to the game screen once the landing screen is there.
int RunWindowGame(const Options& o, SdlHost& host) {
    Backends::DesktopServices services(host.world(), ServiceOptions(o));
    PointAtContent(o);
    MuvraApp::WindowGame game(host, services);
    int code = 0;
    if (!o.script.empty()) {
        // A script's seconds are counted in frames: every frame at the full rate.
        host.SetSlowWhenIdle(false);
        code = RunScript(game, o.script);
    } else if (SongMode(o)) {
        code = PlaySongOnGameScreen(o, game, false, [&game] { return !game.closed(); });
        std::printf("muvra: %llu frames%s\n", static_cast<unsigned long long>(host.world().time().frameCount),
                    host.audio() && host.audio()->hasDevice() ? "" : " (no audio device)");
    } else {
        const Uint64 started = SDL_GetTicks64();
        host.Run([&] { return o.seconds <= 0 || (SDL_GetTicks64() - started) / 1000.0 < o.seconds; });
        std::printf("muvra: left on %s\n", game.CurrentScene().c_str());
    }
    if (!o.screenshot.empty()) host.SaveWindowPng(o.screenshot);
    if (o.frameStats)
        std::printf("muvra: %s%s\n", host.FrameSummary().c_str(),
                    host.drawsInSoftware() ? ", our software renderer" : "");
    services.Shutdown();
    return code;
}

int main(int argc, char** argv) {
    // A replay that cannot be played is refused before the game starts.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--replay" && !ReadReplay(argv[i + 1])) return 2;
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage(stderr);
        return 2;
    }
    Log::SetConsoleLevel(o.verbose ? LogLevel::Information : LogLevel::Warning);
    if (o.help) {
        Usage(stdout);
        return 0;
    }
    // One game per data folder: a second one on the same folder says so and leaves it alone.
    if (!o.data.empty()) Storage::SetWritablePath(o.data);
    FlockDataFolderLock folderLock;
    std::string lockError;
    if (!folderLock.Claim(Storage::WritablePath(), &lockError)) {
        if (folderLock.inUseElsewhere()) {
            std::fprintf(stderr, "muvra: %s; close it first\n", lockError.c_str());
            return 1;
        }
        // A folder that cannot be written: nothing can be kept, so nothing can be lost to another game;
        // the splash tells the player what is wrong and retries.
        std::fprintf(stderr, "muvra: %s; the data folder cannot be written\n", lockError.c_str());
    }
    // The saves still on their way land before the folder is let go.
    struct LandSaves {
        ~LandSaves() { FileWriter::Flush(); }
    } landSaves;
    if (o.list) return RunList(o);

    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::unique_ptr<SdlHost> host;
    std::string error = "no DISPLAY or WAYLAND_DISPLAY";
    if (!o.headless && ((display && *display) || (wayland && *wayland))) {
        SdlHost::Options w;
        w.fullScreen = o.fullScreen;
        w.vsync = o.vsync;
        w.frameRate = o.frameRate;
        w.software = o.software;
        host = SdlHost::Create(w, error);
    }
    if (!host) {
        std::printf(SongMode(o) ? "muvra: no display (%s); a simulated player plays headless\n"
                                : "muvra: no display (%s); the game runs headless\n",
                    o.headless ? "asked for" : error.c_str());
        return RunHeadlessGame(o);
    }
    return RunWindowGame(o, *host);
}
