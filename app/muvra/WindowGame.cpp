#include "WindowGame.h"

#include <SDL2/SDL.h>

#include "backends/curl/SystemReachability.h"
#include "platform/DeviceClock.h"
#include "platform/net/Reachability.h"

namespace MuvraApp {

WindowGame::WindowGame(Platform::SdlHost& host, Backends::DesktopServices& services)
    : GameScriptHost(host.world()), host_(host), services_(services) {
    player_ = std::make_unique<Backends::PlayerServices>(host.world(), services.dataDir(), false,
                                                         services.cloudUrl());
    player_->AskSocialConsent();  // a person in the window allows or refuses the social login
    scenes_ = std::make_unique<Vantu::Keyfall::GameScenes>(host.world());
}

WindowGame::~WindowGame() {
    Platform::Reachability::SetProvider(nullptr);
    scenes_.reset();
    player_.reset();
}

// The host keeps the frames to the display's rate (its vertical sync, or a deadline timer without one).
void WindowGame::Frame() {
    if (closed_) return;
    if (!host_.RunFrame()) closed_ = true;
}

double WindowGame::FrameSeconds() const {
    return host_.pacer().period();
}

bool WindowGame::Screenshot(std::string_view name, std::string& where) {
    const auto folder = services_.dataDir() / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    where = (folder / (std::string(name) + ".png")).string();
    if (host_.SaveWindowPng(where)) return true;
    where = "could not save " + where;
    return false;
}

void WindowGame::MoveClock(double seconds) {
    Platform::DeviceClock::MoveBy(seconds);
}

// The window's network is the machine's; `network off` makes the game see none.
void WindowGame::SetNetwork(bool on) {
    online_ = on;
    if (on)
        Backends::SystemReachability::Install();
    else
        Platform::Reachability::SetProvider([] { return false; });
}

}  // namespace MuvraApp
