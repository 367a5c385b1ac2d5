#pragma once
// The whole game in the window, from its first scene, with a script host on it so `muvra --script FILE`
// drives the window exactly as `muvra-sim app --script FILE` drives the headless game.
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/SdlHost.h"
#include "desktop/DesktopServices.h"
#include "desktop/PlayerServices.h"
#include "scenes/GameScenes.h"
#include "scenes/GameScriptHost.h"

namespace MuvraApp {

class WindowGame : public Vantu::Keyfall::GameScriptHost {
public:
    WindowGame(Platform::SdlHost& host, Backends::DesktopServices& services);
    ~WindowGame() override;

    void Frame() override;
    // A frame at the rate the host keeps to: a script's seconds are the player's seconds.
    double FrameSeconds() const override;
    bool Screenshot(std::string_view name, std::string& where) override;
    void MoveClock(double seconds) override;
    void SetNetwork(bool on) override;

    // The window was closed (or the game asked to quit): frames no longer run.
    bool closed() const { return closed_; }

private:
    Platform::SdlHost& host_;
    Backends::DesktopServices& services_;
    std::unique_ptr<Backends::PlayerServices> player_;
    std::unique_ptr<Vantu::Keyfall::GameScenes> scenes_;
    bool closed_ = false;
    bool online_ = true;
};

}  // namespace MuvraApp
