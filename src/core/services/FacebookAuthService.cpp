/*
 * Runs a login in two stages: the social SDK answers first, and its access token is then handed to
 * the cloud backend. Both stages report through the one stored callback, with _message holding the
 * text of the last outcome. The login counts as successful only once the backend accepts it, and
 * that is when the flag and the player id are stored.
 */
#include "core/services/FacebookAuthService.h"

#include "core/services/PlayfabManager.h"
#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/CloudBackend.h"
#include "platform/services/SocialLogin.h"

namespace Vantu::Framework::PlatformServices::AuthService {

using Platform::CloudBackend;
using Platform::Log;
using Platform::SocialLogin;

void FacebookAuthService::Init() {
    if (auto* sdk = SocialLogin::Current()) sdk->Init();
}

void FacebookAuthService::Login(LoginHandler loginCallback) {
    // Stored before the SDK is looked up, because without one the failure is reported at once,
    // inside this call.
    LoginCallback = std::move(loginCallback);
    SocialLogin* sdk = SocialLogin::Current();
    if (!sdk) {
        OnSdkLogin(false, false, {});
        return;
    }
    // The answer may arrive after this object is gone. The weak pointer expires with alive_, so
    // the lambda can tell without touching `this`.
    std::weak_ptr<int> alive = alive_;
    sdk->LogInWithReadPermissions([this, alive](const SocialLogin::LoginAnswer& answer) {
        if (!alive.expired()) OnSdkLogin(true, answer.cancelled, answer.error);
    });
}

void FacebookAuthService::OnSdkLogin(bool answered, bool cancelled, const std::string& error) {
    Log::Info("on Facebook login");
    SocialLogin* sdk = SocialLogin::Current();
    // The null test must come before IsLoggedIn. An answer with no error and no cancel still fails
    // here if the SDK holds no session.
    if (!answered || !error.empty() || cancelled || !sdk || !sdk->IsLoggedIn()) {
        // The first matching reason wins, so an error text is reported even when the login was
        // also cancelled.
        _message = !answered        ? "Facebook login: no answer"
                   : !error.empty() ? "Facebook login failed: " + error
                                    : "Facebook login cancelled";
        if (LoginCallback) LoginCallback(false, _message);
        return;
    }
    CloudBackend* backend = CloudBackend::Current();
    if (!backend) {
        _message = "Facebook login failed: no cloud backend";
        Log::Error(_message);
        if (LoginCallback) LoginCallback(false, _message);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    backend->LoginWithSocial(
        "facebook", sdk->AccessToken(), true,
        [this, alive](const CloudBackend::LoginResult& result) {
            if (alive.expired()) return;
            // Written before the callback runs, so the caller already finds the flag saved and
            // PlayfabId set.
            Platform::PlayerPrefs::SetInt("FBLoggedIn", 1);
            Platform::PlayerPrefs::Save();
            Playfab::PlayfabManager::PlayfabId = result.playerId;
            _message = "Logged in with Facebook";
            if (LoginCallback) LoginCallback(true, _message);
        },
        [this, alive](const std::string& report) {
            if (alive.expired()) return;
            _message = "Facebook login to the cloud failed: " + report;
            Log::Error(_message);
            // Answered, so a caller waiting for the login is not left hanging.
            if (LoginCallback) LoginCallback(false, _message);
        });
}

void FacebookAuthService::Logout() {
    if (auto* sdk = SocialLogin::Current()) sdk->LogOut();
}

// Gives an empty string when no SDK is installed, so callers need no null check.
std::string FacebookAuthService::GetAuthToken() {
    auto* sdk = SocialLogin::Current();
    return sdk ? sdk->AccessToken() : std::string();
}

}  // namespace Vantu::Framework::PlatformServices::AuthService
