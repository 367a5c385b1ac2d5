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
#include "desktop/DesktopServices.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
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
        "usage: muvra [--song STOREID | --play TILES.json [--audio FILE] | --list] [--content URL]\n"
        "             [--data DIR] [--auto | --bot] [--fullscreen] [--no-vsync] [--headless] [--seconds N]\n"
        "             [--screenshot FILE.png]\n"
        "  no song: the first built-in song; --song: a built-in song, else downloaded from the content\n"
        "  server (--content, default the project's cdn/) and cached in the data folder (--data, default\n"
        "  $MUVRA_DATA_DIR or ~/.local/share/muvra); --list: the catalogue's songs\n"
        "  --auto: the song plays itself (listen mode); --bot: a simulated player plays it\n"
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
    return !o.song.empty() + !o.tiles.empty() + o.list <= 1;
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
    static int shown = -1;
    const int percent = static_cast<int>(fraction * 100);
    if (percent / 10 != shown / 10) std::printf("download %d%%\n", percent);
    std::fflush(stdout);
    shown = percent;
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

int ListCatalogue(const SongFetcher::Step& step) {
    Vantu::Keyfall::StoreDataModel catalogue;
    std::string error;
    if (!SongFetcher::LoadCatalogue(step, catalogue, &error)) {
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
    if (SongFetcher::LoadCatalogue(step, catalogue, &error)) return true;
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
    Chosen chosen;
    if (int code = ChooseSong(o, host.world(), step, chosen)) return code;
    HeadlessTouches touches(host);
    std::printf("muvra: a simulated player plays \"%s\" on the headless board\n",
                chosen.tiles.songDataModel.name.c_str());
    auto summary = MuvraApp::BotRun::Play(touches, chosen.tiles, std::move(chosen.music),
                                          o.seconds > 0 ? o.seconds : 30);
    PrintSummary(summary);
    if (!o.screenshot.empty() && SaveScreenshot(host.world(), o.screenshot, 540, 960))
        std::printf("screenshot: %s\n", o.screenshot.c_str());
    services.Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage(stderr);
        return 2;
    }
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
    Chosen chosen;
    if (int code = ChooseSong(o, host->world(), step, chosen)) return code;

    if (o.bot) {
        WindowTouches touches(*host);
        const Uint64 began = SDL_GetTicks64();
        PrintSummary(MuvraApp::BotRun::Play(touches, chosen.tiles, std::move(chosen.music),
                                            o.seconds > 0 ? o.seconds : 0));
        std::printf("muvra: %llu frames in %.1f s of wall time\n",
                    static_cast<unsigned long long>(host->world().time().frameCount),
                    (SDL_GetTicks64() - began) / 1000.0);
        if (!o.screenshot.empty()) host->SaveWindowPng(o.screenshot);
        services.Shutdown();
        return 0;
    }

    auto& session = MuvraApp::PlaySession::Start(host->world(), std::move(chosen.tiles),
                                                 std::move(chosen.music), o.autoPlay);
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
    services.Shutdown();
    return 0;
}
