/*
 * Passes the start-up pipeline's requests on to the game's singletons for logins, profile,
 * achievements, ads, analytics and scenes. The object itself keeps only one login handler, a flag
 * for its connection to the login signal, and a flag that lets the scene manager start once. Where
 * a singleton is reached by pointer, its absence is logged, answered with a failure or passed
 * over, depending on the step.
 */
#include "scenes/GameStartupServices.h"

#include "core/game/GameManager.h"
#include "core/profile/ProfileHelper.h"
#include "core/services/PlatformServices.h"
#include "meta/ads/IronSourceMediationHelper.h"
#include "meta/navigation/SceneManager.h"
#include "platform/Log.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

using Framework::PlatformServices::PlatformServices;
using Platform::Log;

// The login signal is static and holds this object's address, so the connection must end with the
// object or a later login would call into a destroyed one.
GameStartupServices::~GameStartupServices() {
    DisconnectLoginSuccess();
}

void GameStartupServices::LoginWithAuthService() {
    if (auto* services = PlatformServices::Instance())
        services->LoginWithAuthService({});
    else
        Log::Error("No platform services to log in with");
}

void GameStartupServices::LoginwithFB(std::function<void(bool, const std::string&)> response) {
    auto* services = PlatformServices::Instance();
    if (!services) {
        Log::Error("No platform services to log in with");
        // The response is still called on this path, so a caller waiting for it learns of the
        // failure.
        if (response) response(false, "no platform services");
        return;
    }
    // The response is captured by copy because the login may finish after this call has returned.
    services->LoginwithFB([response](bool success) {
        if (response) response(success, success ? "logged in" : "login failed");
    });
}

// Each call replaces the handler, but the signal is connected only the first time. Connecting
// twice in a row therefore leaves one connection, and a login runs just the newest handler.
void GameStartupServices::ConnectLoginSuccess(std::function<void()> handler) {
    onLoginSuccess_ = std::move(handler);
    if (!connected_)
        PlatformServices::PlayformServiceLoginSuccess.Connect(this, &GameStartupServices::OnLoginSuccess);
    connected_ = true;
}

void GameStartupServices::DisconnectLoginSuccess() {
    onLoginSuccess_ = nullptr;
    if (connected_)
        PlatformServices::PlayformServiceLoginSuccess.Disconnect(this, &GameStartupServices::OnLoginSuccess);
    connected_ = false;
}

// The handler is empty when the caller connected with none, and calling an empty std::function
// would throw.
void GameStartupServices::OnLoginSuccess() {
    if (onLoginSuccess_) onLoginSuccess_();
}

void GameStartupServices::InitializeProfile() {
    ProfileHelper::Instance().Initialize({});
}

void GameStartupServices::InitializeUserData(std::function<void(bool)> onCompleted) {
    ProfileHelper::Instance().InitializeUserData(std::move(onCompleted));
}

std::string GameStartupServices::AchievementPropertiesCSV() const {
    return ProfileHelper::Instance().AchievementPropertiesCSV();
}

std::string GameStartupServices::AchievementUnlockedAndClaimedCSV() const {
    return ProfileHelper::Instance().AchievementUnlockedAndClaimedCSV();
}

void GameStartupServices::RestoreAchievementDataFromDump(const std::string& properties,
                                                         const std::string& achievements) {
    // Without keepers the dump is passed over silently.
    if (auto* keepers = GameManager::Instance().services())
        keepers->RestoreAchievementDataFromDump(properties, achievements);
}

void GameStartupServices::InitializeKeepers() {
    if (auto* keepers = ProfileHelper::keepers()) keepers->InitializeKeepers();
}

void GameStartupServices::InitializeAds() {
    IronSourceMediationHelper::Instance().Initialize();
}

void GameStartupServices::InitializeAnalytics(int numStart) {
    auto& analytics = Utils::AnalyticsHelper::Instance();
    // Analytics is initialised before its first event is logged; keep this order.
    analytics.Initialize();
    analytics.LogGameOpened(numStart);
}

// Once per app start: a second login attempt on the first screen runs step A again.
void GameStartupServices::InitializeSceneManager() {
    if (sceneManagerReady_) return;
    // Set before the call, so that a nested call during Initialize returns at once.
    sceneManagerReady_ = true;
    SceneManager::Instance().Initialize();
}

}  // namespace Vantu::Keyfall
