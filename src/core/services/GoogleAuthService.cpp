/*
 * Signs the player in by two steps in turn: authenticate, then request a server authorisation
 * code. Nothing is stored here; GetAuthToken reads the code from the service, so it is worth
 * calling only after Login has answered.
 */
#include "core/services/GoogleAuthService.h"

#include "platform/Log.h"
#include "platform/services/SocialLogin.h"

namespace Vantu::Framework::PlatformServices::AuthService {

using Platform::GamesSignIn;

void GoogleAuthService::Init() {
    if (auto* service = GamesSignIn::Current()) service->Configure("profile", true);
}

void GoogleAuthService::Login(LoginHandler cb) {
    GamesSignIn* service = GamesSignIn::Current();
    if (!service) {
        if (cb) cb(false, "games sign-in is not available");
        return;
    }
    service->Authenticate([cb](bool success, const std::string& message) {
        if (!success) {
            if (cb) cb(false, message);
            return;
        }
        // Looked up afresh, because the answer may come after the service was removed or replaced.
        GamesSignIn* again = GamesSignIn::Current();
        if (!again) {
            if (cb) cb(false, "games sign-in went away");
            return;
        }
        // The code is not checked, so the login counts as a success even with an empty one.
        again->RequestServerAuthCode([cb, message](const std::string&) {
            if (cb) cb(true, message);
        });
    });
}

void GoogleAuthService::Logout() {
    Platform::Log::Warning("games sign-in has no sign-out");
}

std::string GoogleAuthService::GetAuthToken() {
    auto* service = GamesSignIn::Current();
    return service ? service->ServerAuthCode() : std::string();
}

}  // namespace Vantu::Framework::PlatformServices::AuthService
