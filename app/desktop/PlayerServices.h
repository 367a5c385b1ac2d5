#pragma once
// The player kept by a desktop program: the embedded cloud backend in the data folder's "cloud", the
// social login and games sign-in stand-ins, remote settings from the content server, the platform
// services, and the player's record with the lives and best-score keepers. The start logs in (with the
// social login when the last launch did, else as this device's guest), loads the record and starts the
// keepers; without a cloud the record on the device is played and uploaded later. With a cloud service
// (--cloud URL or the configuration's "cloudURL") the player is kept there instead, over HTTP.
//
// A run spends a heart (SpendHeart) and its end keeps the best results and saves (RunEnded). Made after
// DesktopServices, which chose the data folder.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backends/cloud-http/HttpCloudBackend.h"
#include "backends/local/ContentRemoteSettings.h"
#include "backends/local/LocalCloudBackend.h"
#include "backends/local/LocalGamesSignIn.h"
#include "backends/local/LocalSocialLogin.h"
#include "core/profile/ProfileHooks.h"
#include "events/Delegate.h"

namespace Backends {

class PlayerServices : private Vantu::Keyfall::ProfileScreens {
public:
    // `login` false: the services and keepers only; the game's start-up pipeline logs in and loads.
    // `cloudUrl`: the cloud service to keep the player with; empty: the configuration's "cloudURL", and
    // without one the embedded backend of the data folder.
    PlayerServices(Platform::World& world, const std::filesystem::path& dataDir, bool login = true,
                   const std::string& cloudUrl = {});
    ~PlayerServices() override;
    PlayerServices(const PlayerServices&) = delete;
    PlayerServices& operator=(const PlayerServices&) = delete;

    // Steps frames through `step` until the record is ready (or `maxFrames` pass); true when ready.
    bool WaitUntilReady(const std::function<bool()>& step, int maxFrames = 600);
    bool ready() const { return ready_; }

    // One heart for a run; false (nothing spent) when there is none.
    bool SpendHeart();
    // The next heart's seconds, 0 when none is coming.
    int SecondsToNextHeart() const;
    // A run ended: its best score, stars and crowns are kept, and the record is saved and uploaded.
    void RunEnded(const std::string& storeID, int score, int starSteps);
    void SetOnGameScreen(bool on) { onGameScreen_ = on; }
    // A social login asks the player first, on the popup layer's consent panel (the window's way;
    // headless the stand-in answers without asking).
    void AskSocialConsent();

    Platform::LocalCloudBackend& backend() { return backend_; }
    // The cloud service's backend when the game keeps its player there; null with the embedded one.
    Platform::HttpCloudBackend* service() { return service_.get(); }
    // The embedded backend's clock runs ahead of the machine's by this much more from now on (a
    // script letting days pass).
    void MoveServerClock(double seconds);

private:
    bool IsOnGameScreen() override { return onGameScreen_; }
    bool OpenPopup(const std::string& name) override;
    void CloseTopPopup() override;
    void Begin(bool login);

    Platform::World& world_;
    Platform::LocalCloudBackend backend_;
    std::unique_ptr<Platform::HttpCloudBackend> service_;
    Platform::LocalSocialLogin social_;
    Platform::LocalGamesSignIn games_;
    Platform::ContentRemoteSettings remote_;
    // How far the embedded backend's clock runs ahead of the machine's; read on the backend's side.
    std::shared_ptr<std::atomic<double>> serverAhead_ = std::make_shared<std::atomic<double>>(0.0);
    bool onGameScreen_ = false;
    bool started_ = false;
    bool ready_ = false;
    Vantu::Framework::Events::Delegate<void(std::string)> loginFailed_;
};

}  // namespace Backends
