/*
 * Passes a login on to the games sign-in service and reports only whether it worked: the message
 * handed back is empty on every path.
 */
#include "core/services/GameCenterAuthService.h"

#include "platform/services/SocialLogin.h"

namespace Vantu::Framework::PlatformServices::AuthService {

void GameCenterAuthService::Login(LoginHandler cb) {
    Platform::GamesSignIn* service = Platform::GamesSignIn::Current();
    if (!service) {
        if (cb) cb(false, "");
        return;
    }
    service->Authenticate([cb](bool success, const std::string&) {
        if (cb) cb(success, "");
    });
}

}  // namespace Vantu::Framework::PlatformServices::AuthService
