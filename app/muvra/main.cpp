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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BotRun.h"
#include "DemoSong.h"
#include "PlaySession.h"
#include "WindowGame.h"
#include "backends/headless/HeadlessAudio.h"
#include "backends/headless/HeadlessHost.h"
#include "backends/local/FlockDataFolderLock.h"
#include "backends/sdl/SdlHost.h"
#include "backends/sdl/audio/SdlAudio.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "backends/sdl/render/Offscreen.h"
#include "content/files/AssetDownloader.h"
#include "content/files/SongFetcher.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "core/game/GameManager.h"
#include "core/profile/ProfileHelper.h"
#include "core/startup/GameDataRefresh.h"
#include "desktop/DesktopServices.h"
#include "desktop/HeadlessGame.h"
#include "desktop/PlayerServices.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/script/ScriptRunner.h"
#include "platform/storage/ContentSettings.h"
#include "platform/storage/Storage.h"

using namespace Platform;

namespace {

struct Options {
    std::string tiles;
    std::string audio;
    std::string song;     // a storeID of the catalogue
    std::string content;  // the content server's base URL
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
    double seconds = 0;      // 0: until the window closes
    std::string screenshot;  // saved at the end
};

void Usage(FILE* to) {
    std::fprintf(
        to,
        "usage: muvra [--song STOREID | --play TILES.json [--audio FILE] | --list | --script FILE]\n"
        "             [--content URL] [--data DIR] [--auto | --bot] [--fullscreen] [--no-vsync] "
        "[--headless]\n"
        "             [--seconds N] [--screenshot FILE.png] [--verbose]\n"
        "  no song: the game from its first screen (the splash, the login, the landing screen); --script:\n"
        "  the game driven by a flow script (the commands of muvra-sim app); --auto or --bot without a "
        "song:\n"
        "  the first built-in song; --song: a built-in song, else downloaded from the content\n"
        "  server (--content, default the project's cdn/) and cached in the data folder (--data, default\n"
        "  $MUVRA_DATA_DIR or ~/.local/share/muvra); --list: the catalogue's songs\n"
        "  --auto: the song plays itself (listen mode); --bot: a simulated player plays it\n"
        "  the console shows warnings and errors (--verbose: everything); every line goes to the log file\n"
        "  logs/muvra.log in the data folder\n"
        "  the player is kept in the data folder: a run spends a heart, hearts come back over time\n"
        "  keys: D F J K touch the four columns, Escape is back, F11 full screen\n");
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
        } else if (a == "--content") {
            if (!next(o.content)) return false;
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
    return !o.song.empty() + !o.tiles.empty() + o.list + !o.script.empty() <= 1;
}

bool LoadTiles(const std::string& path, Vantu::Keyfall::SongTileData& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "muvra: cannot read %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto doc = Vantu::Keyfall::SaveBinarySongDataSystem::ParseDocument(text.str(), &error);
    if (!doc) {
        std::fprintf(stderr, "muvra: %s is not a tile document: %s\n", path.c_str(), error.c_str());
        return false;
    }
    out = std::move(*doc);
    return true;
}

// The simulator's player on the headless host.
class HeadlessTouches : public Vantu::Keyfall::RunTouchHost {
public:
    explicit HeadlessTouches(HeadlessHost& host) : host_(host) {}
    World& world() override { return host_.world(); }
    void Press(Vector2 p, int finger) override { host_.Press(p, finger); }
    void Release(int finger) override { host_.Release(finger); }
    void StepFrame() override { host_.Step(); }
    double frameSeconds() const override { return host_.frameSeconds(); }

private:
    HeadlessHost& host_;
};

// The simulator's player in the window: its touches go in as the window's would.
class WindowTouches : public Vantu::Keyfall::RunTouchHost {
public:
    explicit WindowTouches(SdlHost& host) : host_(host) {}
    World& world() override { return host_.world(); }
    void Press(Vector2 p, int finger) override {
        last_[finger & 15] = p;
        host_.world().input().TouchDown(finger, p);
    }
    void Release(int finger) override { host_.world().input().TouchUp(finger, last_[finger & 15]); }
    void StepFrame() override {
        // Once the window is closed the run is wound up quickly, out of sight.
        if (closed_ || !host_.RunFrame()) {
            closed_ = true;
            host_.world().input().BeginFrame();
            host_.world().Tick(1.0 / 3);
        }
    }
    double frameSeconds() const override { return 1.0 / 60; }

private:
    SdlHost& host_;
    Vector2 last_[16];
    bool closed_ = false;
};

void PrintSummary(const Vantu::Keyfall::RunSummary& s) {
    std::printf("%s\n", Json::Dump(s.ToJson()).c_str());
}

// The song to play, with its music.
struct Chosen {
    Vantu::Keyfall::SongTileData tiles;
    AudioClipPtr music;
};

using Vantu::Keyfall::SongFetcher;

void PrintProgress(float fraction) {
    Log::Progress("download", fraction);
}

// The first built-in song (by name) whose tile data reads; false when the content has not been built.
bool FirstBuiltInSong(World& world, SongFetcher::Song& out) {
    std::vector<std::string> ids;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(Resources::root() / "songs", ec))
        if (entry.path().extension() == ".bytes") ids.push_back(entry.path().stem().string());
    std::sort(ids.begin(), ids.end());
    for (auto& id : ids)
        if (SongFetcher::LoadBuiltIn(world, id, out)) return true;
    return false;
}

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

// The catalogue as the game has it; a built-in song needs it only for its speeds.
bool TryCatalogue(const SongFetcher::Step& step, Vantu::Keyfall::StoreDataModel& catalogue) {
    std::string error;
    if (LoadCatalogue(step, catalogue, &error)) return true;
    std::printf("muvra: no catalogue from %s (%s)\n", ContentSettings::BaseUrl().c_str(), error.c_str());
    return false;
}

void Take(SongFetcher::Song& song, Chosen& chosen) {
    if (!song.clip)
        std::printf("muvra: %s has no music; playing without it\n", song.tiles.songDataModel.storeID.c_str());
    chosen.tiles = std::move(song.tiles);
    chosen.music = std::move(song.clip);
}

// --song: the catalogue's record, built in or through the level loader; a built-in song is played
// without a catalogue too, at the speeds of its own document.
bool LoadCatalogueSong(World& world, const SongFetcher::Step& step, const std::string& storeID,
                       Chosen& chosen) {
    SongFetcher::Song song;
    Vantu::Keyfall::StoreDataModel catalogue;
    const bool listed = TryCatalogue(step, catalogue);
    auto found = std::find_if(catalogue.listAllSongs.begin(), catalogue.listAllSongs.end(),
                              [&](auto& s) { return s.storeID == storeID; });
    if (found == catalogue.listAllSongs.end()) {
        if (SongFetcher::LoadBuiltIn(world, storeID, song)) {
            std::printf("muvra: %s is built in (not in the catalogue)\n", storeID.c_str());
            Take(song, chosen);
            return true;
        }
        std::fprintf(stderr, "muvra: no song %s%s\n", storeID.c_str(),
                     listed ? " in the catalogue (muvra --list shows them)" : "");
        return false;
    }
    std::string error;
    if (!SongFetcher::Fetch(world, step, *found, song, &error, PrintProgress)) {
        std::fprintf(stderr, "muvra: %s\n", error.c_str());
        return false;
    }
    std::printf("muvra: %s version %d, %zu tiles, %s\n", storeID.c_str(), found->version,
                song.tiles.titledata.size(), song.builtIn ? "built in" : "from the content server");
    Take(song, chosen);
    return true;
}

// No song asked for: the catalogue's first built-in song, else the first one found in the resources.
bool DefaultSong(World& world, const SongFetcher::Step& step, Chosen& chosen) {
    SongFetcher::Song song;
    Vantu::Keyfall::StoreDataModel catalogue;
    if (TryCatalogue(step, catalogue))
        for (auto& record : catalogue.listAllSongs)
            if (record.songURL.empty() && SongFetcher::Fetch(world, step, record, song, nullptr)) {
                std::printf("muvra: playing the built-in song %s\n", record.storeID.c_str());
                Take(song, chosen);
                return true;
            }
    if (!FirstBuiltInSong(world, song)) return false;
    std::printf("muvra: playing the built-in song %s\n", song.tiles.songDataModel.storeID.c_str());
    Take(song, chosen);
    return true;
}

// Decides what plays; 0 when there is a song, else the exit code.
int ChooseSong(const Options& o, World& world, const SongFetcher::Step& step, Chosen& chosen) {
    if (!o.tiles.empty()) {
        if (!LoadTiles(o.tiles, chosen.tiles)) return 1;
        if (!o.audio.empty()) {
            std::string error;
            chosen.music = world.Service<AudioSystem>().loader()->LoadFile(o.audio, error);
            // The run works without its music: only the sound is missing.
            if (!chosen.music)
                std::fprintf(stderr, "muvra: music %s not loaded (%s); playing without it\n", o.audio.c_str(),
                             error.c_str());
        }
        return 0;
    }
    if (!o.song.empty()) return LoadCatalogueSong(world, step, o.song, chosen) ? 0 : 1;
    if (DefaultSong(world, step, chosen)) return 0;
    std::printf(
        "muvra: no built-in songs in %s (the content is made by cmake --build); "
        "playing the demo song\n",
        (Resources::root() / "songs").string().c_str());
    chosen.tiles = MuvraApp::DemoSong::Tiles();
    chosen.music = MuvraApp::DemoSong::Music(chosen.tiles);
    return 0;
}

Backends::DesktopServices::Options ServiceOptions(const Options& o) {
    Backends::DesktopServices::Options s;
    s.dataDir = o.data;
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

// The player as this launch found them.
void PrintPlayer(const Backends::PlayerServices& player) {
    auto& profile = Vantu::Keyfall::ProfileHelper::Instance();
    std::printf("muvra: player %s: %d hearts, %d diamonds, %d stars, %d crowns\n",
                player.ready() ? "ready" : "not ready", profile.CurrentLife(), profile.CurrentDiamond(),
                profile.TotalStars(), profile.TotalCrowns());
}

// A bot's run as the game counts it: a heart before, the best results after.
bool SpendHeartOrSay(Backends::PlayerServices& player) {
    if (player.SpendHeart()) return true;
    std::printf("muvra: no hearts left; the next one comes in %d s\n", player.SecondsToNextHeart());
    return false;
}

int RunHeadless(const Options& o) {
    HeadlessHost host(540, 960, 60);
    HeadlessAudio::Install(host.world());
    Backends::DesktopServices services(host.world(), ServiceOptions(o));
    PointAtContent(o);
    // Short frames while waiting for the network, so the board's clock hardly moves.
    SongFetcher::Step step = [&host] {
        host.StepFrame(0.002);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    if (o.list) return ListCatalogue(step);
    Backends::PlayerServices player(host.world(), services.dataDir());
    player.WaitUntilReady(step);
    PrintPlayer(player);
    Chosen chosen;
    if (int code = ChooseSong(o, host.world(), step, chosen)) return code;
    if (!SpendHeartOrSay(player)) return 3;
    player.SetOnGameScreen(true);
    HeadlessTouches touches(host);
    std::printf("muvra: a simulated player plays \"%s\" on the headless board\n",
                chosen.tiles.songDataModel.name.c_str());
    auto summary = MuvraApp::BotRun::Play(touches, chosen.tiles, std::move(chosen.music),
                                          o.seconds > 0 ? o.seconds : 30);
    PrintSummary(summary);
    player.SetOnGameScreen(false);
    player.RunEnded(chosen.tiles.songDataModel.storeID, summary.score, summary.starSteps);
    for (int i = 0; i < 10; ++i) step();  // the upload's answer
    PrintPlayer(player);
    if (!o.screenshot.empty() && SaveScreenshot(host.world(), o.screenshot, 540, 960))
        std::printf("screenshot: %s\n", o.screenshot.c_str());
    services.Shutdown();
    return 0;
}

}  // namespace

// The game from its first scene, headless: as far as the landing screen, or the script's end.
int RunHeadlessGame(const Options& o) {
    Backends::HeadlessGame::Options g;
    g.content = o.content;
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
    // On a first launch nobody is there to choose: the simulated player logs in as a guest.
    game.RunUntilScene("NewSplashScreen", 5);
    game.Run(0.5);
    std::string why;
    if (game.IsShown("guestButton") && game.Tap("guestButton", why))
        std::printf("muvra: a simulated player logs in as a guest\n");
    const bool landed = game.RunUntilScene("Landing", o.seconds > 0 ? o.seconds : 120);
    std::printf("muvra: %s after %.2f s of game time\n",
                landed ? "the landing screen" : game.CurrentScene().c_str(), game.gameSeconds());
    if (!o.screenshot.empty()) {
        std::string where;
        if (game.Screenshot(std::filesystem::path(o.screenshot).stem().string(), where))
            std::printf("screenshot: %s\n", where.c_str());
    }
    return landed ? 0 : 1;
}

// The game in the window until it is closed, the player quits, --seconds pass or the script ends.
int RunWindowGame(const Options& o, SdlHost& host) {
    Backends::DesktopServices services(host.world(), ServiceOptions(o));
    PointAtContent(o);
    MuvraApp::WindowGame game(host, services);
    int code = 0;
    if (!o.script.empty()) {
        code = RunScript(game, o.script);
    } else {
        const Uint64 started = SDL_GetTicks64();
        host.Run([&] { return o.seconds <= 0 || (SDL_GetTicks64() - started) / 1000.0 < o.seconds; });
        std::printf("muvra: left on %s\n", game.CurrentScene().c_str());
    }
    if (!o.screenshot.empty()) host.SaveWindowPng(o.screenshot);
    services.Shutdown();
    return code;
}

int main(int argc, char** argv) {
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
        std::fprintf(stderr, "muvra: %s; close it first\n", lockError.c_str());
        return 1;
    }

    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::unique_ptr<SdlHost> host;
    std::string error = "no DISPLAY or WAYLAND_DISPLAY";
    if (!o.headless && !o.list && ((display && *display) || (wayland && *wayland))) {
        SdlHost::Options w;
        w.fullScreen = o.fullScreen;
        w.vsync = o.vsync;
        host = SdlHost::Create(w, error);
    }
    const bool game = o.song.empty() && o.tiles.empty() && !o.list && !o.bot && !o.autoPlay;
    if (game) {
        if (!host) {
            std::printf("muvra: no display (%s); the game runs headless\n",
                        o.headless ? "asked for" : error.c_str());
            return RunHeadlessGame(o);
        }
        return RunWindowGame(o, *host);
    }
    if (!host) {
        if (!o.list)
            std::printf("muvra: no display (%s); a simulated player plays headless\n",
                        o.headless ? "asked for" : error.c_str());
        return RunHeadless(o);
    }

    Backends::DesktopServices services(host->world(), ServiceOptions(o));
    PointAtContent(o);
    // The window stays alive (and closable) while a song downloads.
    SongFetcher::Step step = [&host] { return host->RunFrame(); };
    Backends::PlayerServices player(host->world(), services.dataDir());
    player.AskSocialConsent();
    player.WaitUntilReady(step);
    PrintPlayer(player);
    Chosen chosen;
    if (int code = ChooseSong(o, host->world(), step, chosen)) return code;

    if (o.bot) {
        if (!SpendHeartOrSay(player)) return 3;
        WindowTouches touches(*host);
        const Uint64 began = SDL_GetTicks64();
        player.SetOnGameScreen(true);
        auto summary = MuvraApp::BotRun::Play(touches, chosen.tiles, std::move(chosen.music),
                                              o.seconds > 0 ? o.seconds : 0);
        player.SetOnGameScreen(false);
        player.RunEnded(chosen.tiles.songDataModel.storeID, summary.score, summary.starSteps);
        PrintSummary(summary);
        std::printf("muvra: %llu frames in %.1f s of wall time\n",
                    static_cast<unsigned long long>(host->world().time().frameCount),
                    (SDL_GetTicks64() - began) / 1000.0);
        if (!o.screenshot.empty()) host->SaveWindowPng(o.screenshot);
        services.Shutdown();
        return 0;
    }

    player.SetOnGameScreen(true);
    MuvraApp::PlaySession::PlayerHooks hooks;
    hooks.spendHeart = [&player] { return player.SpendHeart(); };
    hooks.secondsToNextHeart = [&player] { return player.SecondsToNextHeart(); };
    hooks.runEnded = [&player](const std::string& storeID, int score, int starSteps) {
        player.RunEnded(storeID, score, starSteps);
    };
    auto& session = MuvraApp::PlaySession::Start(host->world(), std::move(chosen.tiles),
                                                 std::move(chosen.music), o.autoPlay, std::move(hooks));
    const Uint64 started = SDL_GetTicks64();
    // No screen lies behind the board here: the back key leaves the game.
    host->Run([&] {
        if (host->world().input().GetKeyDown(KeyCode::Escape)) return false;
        return o.seconds <= 0 || (SDL_GetTicks64() - started) / 1000.0 < o.seconds;
    });
    if (!o.screenshot.empty()) {
        bool ok = host->SaveWindowPng(o.screenshot);
        std::printf("screenshot %s: %s\n", ok ? "saved" : "failed", o.screenshot.c_str());
    }
    const auto& drift = session.follower->drift();
    std::printf(
        "muvra: music and board together for %.1f s at most; drift at its end %+.1f ms, worst %.1f ms, "
        "%d correction(s)\n",
        drift.longestSeconds, drift.finalSeconds * 1000, drift.worstSeconds * 1000, drift.corrections);
    std::printf("muvra: %d run(s), last score %d, music at %.2f s%s\n", session.runs,
                Counter::GetQuantity(Counter::KeyScore), session.music->time(),
                host->audio() && host->audio()->hasDevice() ? "" : " (no audio device)");
    PrintPlayer(player);
    services.Shutdown();
    return 0;
}
