#pragma once
// The whole game headless, from its first scene: a stepped World of the asked shape with every desktop
// service, the game's scenes, and a script host on top. `muvra-sim app`, the flow tests and the
// start-up benchmark run the game through it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backends/headless/HeadlessHost.h"
#include "desktop/DesktopServices.h"
#include "desktop/PlayerServices.h"
#include "platform/services/ScreenCapture.h"
#include "scenes/GameScenes.h"
#include "scenes/GameScriptHost.h"

namespace Backends {

// The World comes first: the script host is made on it.
struct HeadlessGameWorld {
    HeadlessGameWorld(int width, int height, uint64_t seed) : host_(width, height, 60, seed) {}
    Platform::HeadlessHost host_;
};

class HeadlessGame : private HeadlessGameWorld, public Vantu::Keyfall::GameScriptHost {
public:
    struct Options {
        std::string content;  // the content server's base URL; empty: the configured one
        std::string cloud;    // the cloud service's URL; empty: the configured one, else the embedded backend
        std::string data;     // the data folder; empty: the desktop default
        bool offline = false;
        uint64_t seed = 1;
        double aspectW = 9, aspectH = 16;
        int width = 720;          // screen pixels; the height follows the aspect
        std::string screenshots;  // the folder screenshot NAME writes to; empty: the data folder
        // Draws the World as it stands into a PNG file; false with the reason. Programs that keep SDL
        // out of their start hand one in that loads the renderer when first asked; none: no pictures.
        std::function<bool(Platform::World&, const std::string& path, std::string& error)> shoot;
        // Reads the drawn screen for a shared score card, made for the game's World; none: a share
        // goes without its picture.
        std::function<std::shared_ptr<Platform::ScreenCapture>(Platform::World&)> capture;
    };

    explicit HeadlessGame(const Options& options);
    ~HeadlessGame() override;

    // ScriptHost: what the program owns.
    void Frame() override;
    double FrameSeconds() const override { return host_.frameSeconds(); }
    bool Screenshot(std::string_view name, std::string& where) override;
    void MoveClock(double seconds) override;
    void PassTime(double seconds) override;
    void SetNetwork(bool on) override { online_ = on; }
    bool SetAds(std::string_view mode, std::string& why) override;
    // The saves on their way land first: their bytes in the writer's queue are not the world's.
    bool Census(std::string& outcome) override;

    // Frames until the screen of that name is the current one, at most `maxSeconds` of game time.
    bool RunUntilScene(const std::string& scene, double maxSeconds);
    double gameSeconds() { return host_.world().time().time; }
    Platform::HeadlessHost& host() { return host_; }
    Vantu::Keyfall::GameScenes& scenes() { return *scenes_; }
    DesktopServices& services() { return *services_; }
    bool online() const { return online_; }

private:
    std::unique_ptr<DesktopServices> services_;
    std::unique_ptr<PlayerServices> player_;
    std::unique_ptr<Vantu::Keyfall::GameScenes> scenes_;
    std::function<bool(Platform::World&, const std::string&, std::string&)> shoot_;
    std::filesystem::path screenshots_;
    bool online_ = true;
};

}  // namespace Backends
