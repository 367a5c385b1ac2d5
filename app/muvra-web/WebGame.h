#pragma once
// The whole game in the page: the web host, the services the desktop start-up installs (with the
// browser's network, decoder and store), the player's record and the game's scenes. It is also the
// script host of the flow scripts, which the page runs through muvra_run_script: frames of 1/60 s of
// game time, each handed back to the browser so that downloads and drawing go on meanwhile.
#include <memory>
#include <string>
#include <vector>

#include "backends/local/LocalAdMediation.h"
#include "backends/local/LocalEngineAnalytics.h"
#include "backends/local/LocalMobileAnalytics.h"
#include "backends/local/LocalPlayerEventLog.h"
#include "backends/local/LocalServiceDependencies.h"
#include "backends/web/FetchWebClient.h"
#include "backends/web/WebAudio.h"
#include "backends/web/WebHost.h"
#include "desktop/PlayerServices.h"
#include "scenes/GameScenes.h"
#include "scenes/GameScriptHost.h"

namespace MuvraWeb {

// The host comes first: the script host is made on its World.
struct WebGameHost {
    explicit WebGameHost(std::unique_ptr<Platform::WebHost> host) : host_(std::move(host)) {}
    std::unique_ptr<Platform::WebHost> host_;
};

class WebGame : private WebGameHost, public Vantu::Keyfall::GameScriptHost {
public:
    static constexpr const char* DATA_DIR = "/data";

    explicit WebGame(std::unique_ptr<Platform::WebHost> host);
    ~WebGame() override;

    // The page's animation frame: real time since the last one.
    void AnimationFrame(double seconds);
    bool scriptRunning() const { return scriptRunning_; }
    int RunScript(const std::string& text);
    const std::string& scriptFailure() const { return scriptFailure_; }
    Platform::WebHost& host() { return *host_; }
    // Sound voices started through Web Audio (-1: the page plays without it).
    // The game screen's frames under scripts: their work in milliseconds (count, mean, median, p95).
    std::string FrameFigures() const;
    int soundsStarted() const { return audio_ ? audio_->started() : -1; }

    // ScriptHost: what the program owns.
    void Frame() override;
    double FrameSeconds() const override { return 1.0 / 60; }
    bool Screenshot(std::string_view name, std::string& where) override;
    void MoveClock(double seconds) override;
    void PassTime(double seconds) override;
    void SetNetwork(bool on) override { online_ = on; }
    bool SetAds(std::string_view mode, std::string& why) override;

private:
    void OnPause(bool paused);

    Platform::FetchWebClient web_;
    std::shared_ptr<Platform::WebAudio> audio_;
    std::unique_ptr<Platform::LocalEngineAnalytics> engineAnalytics_;
    std::unique_ptr<Platform::LocalPlayerEventLog> playerEvents_;
    std::unique_ptr<Platform::LocalMobileAnalytics> mobileAnalytics_;
    std::unique_ptr<Platform::LocalServiceDependencies> dependencies_;
    std::shared_ptr<Platform::LocalAdMediation> ads_;
    std::unique_ptr<Backends::PlayerServices> player_;
    std::unique_ptr<Vantu::Keyfall::GameScenes> scenes_;
    bool online_ = true;
    bool scriptRunning_ = false;
    bool held_ = false;
    std::vector<double> gameFrameMs_;
    std::string scriptFailure_;
    int pauseToken_ = 0;
};

}  // namespace MuvraWeb
