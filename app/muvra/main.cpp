// The game on the desktop. `muvra` plays a built-in demo song; `muvra --play TILES.json [--audio FILE]`
// plays one tile document on the board with its music. With no display it runs a headless demo.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "BotRun.h"
#include "DemoSong.h"
#include "DesktopPorts.h"
#include "PlaySession.h"
#include "backends/headless/HeadlessAudio.h"
#include "backends/headless/HeadlessHost.h"
#include "backends/sdl/SdlHost.h"
#include "backends/sdl/audio/SdlAudio.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "backends/sdl/render/Offscreen.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"

using namespace Platform;

namespace {

struct Options {
    std::string tiles;
    std::string audio;
    bool autoPlay = false;
    bool bot = false;
    bool fullScreen = false;
    bool vsync = true;
    bool headless = false;
    double seconds = 0;      // 0: until the window closes
    std::string screenshot;  // saved at the end
};

void Usage() {
    std::printf(
        "usage: muvra [--play TILES.json [--audio FILE]] [--auto | --bot] [--fullscreen] [--no-vsync]\n"
        "             [--headless] [--seconds N] [--screenshot FILE.png]\n"
        "  --auto: the song plays itself (listen mode); --bot: a simulated player plays it\n"
        "  keys: D F J K touch the four columns, Escape is back, F11 full screen\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string value;
        if (a == "--play") {
            if (!next(o.tiles)) return false;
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
    return true;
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

int RunHeadless(const Options& o, const Vantu::Keyfall::SongTileData& tiles,
                std::shared_ptr<AudioClip> music) {
    HeadlessHost host(540, 960, 60);
    HeadlessAudio::Install(host.world());
    HeadlessTouches touches(host);
    std::printf("muvra: a simulated player plays \"%s\" on the headless board\n",
                tiles.songDataModel.name.c_str());
    auto summary = MuvraApp::BotRun::Play(touches, tiles, std::move(music), o.seconds > 0 ? o.seconds : 30);
    PrintSummary(summary);
    if (!o.screenshot.empty() && SaveScreenshot(host.world(), o.screenshot, 540, 960))
        std::printf("screenshot: %s\n", o.screenshot.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage();
        return 2;
    }
    Vantu::Keyfall::SongTileData tiles;
    if (o.tiles.empty()) {
        tiles = MuvraApp::DemoSong::Tiles();
    } else if (!LoadTiles(o.tiles, tiles)) {
        return 1;
    }
    std::shared_ptr<AudioClip> music;
    if (!o.audio.empty()) {
        SndfileClipLoader loader;
        std::string error;
        music = loader.LoadFile(o.audio, error);
        // The run works without its music: only the sound is missing.
        if (!music)
            std::fprintf(stderr, "muvra: music %s not loaded (%s); playing without it\n", o.audio.c_str(),
                         error.c_str());
    } else if (o.tiles.empty()) {
        music = MuvraApp::DemoSong::Music(tiles);
    }

    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::unique_ptr<SdlHost> host;
    std::string error = "no DISPLAY or WAYLAND_DISPLAY";
    if (!o.headless && ((display && *display) || (wayland && *wayland))) {
        SdlHost::Options w;
        w.fullScreen = o.fullScreen;
        w.vsync = o.vsync;
        host = SdlHost::Create(w, error);
    }
    if (!host) {
        std::printf("muvra: no display (%s); running the headless demo\n",
                    o.headless ? "asked for" : error.c_str());
        return RunHeadless(o, tiles, std::move(music));
    }
    if (o.bot) {
        MuvraApp::DesktopPorts ports(host->world());
        WindowTouches touches(*host);
        const Uint64 began = SDL_GetTicks64();
        PrintSummary(MuvraApp::BotRun::Play(touches, tiles, std::move(music), o.seconds > 0 ? o.seconds : 0));
        std::printf("muvra: %llu frames in %.1f s of wall time\n",
                    static_cast<unsigned long long>(host->world().time().frameCount),
                    (SDL_GetTicks64() - began) / 1000.0);
        if (!o.screenshot.empty()) host->SaveWindowPng(o.screenshot);
        return 0;
    }

    auto& session =
        MuvraApp::PlaySession::Start(host->world(), std::move(tiles), std::move(music), o.autoPlay);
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
    std::printf("muvra: %d run(s), last score %d, music at %.2f s%s\n", session.runs,
                Counter::GetQuantity(Counter::KeyScore), session.music->time(),
                host->audio() && host->audio()->hasDevice() ? "" : " (no audio device)");
    return 0;
}
