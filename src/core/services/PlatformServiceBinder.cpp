/*
 * Chooses the concrete class behind each service interface and gives the new object to the caller,
 * who owns it. Two calls give two separate objects. The user-data service reads the cloud from its
 * constructor, so ask for it after a login.
 */
#include "core/services/PlatformServiceBinder.h"

#include "core/services/FacebookAuthService.h"
#include "core/services/GameCenterAuthService.h"
#include "core/services/GoogleAuthService.h"
#include "core/services/PlayfabAuthService.h"
#include "core/services/PlayfabUserDataService.h"

namespace Vantu::Framework::PlatformServices {

std::unique_ptr<AuthService::IAuthService> PlatformServiceBinder::GetAuthService() {
    return std::make_unique<AuthService::PlayfabAuthService>();
}

std::unique_ptr<AuthService::ISocialAuthService> PlatformServiceBinder::GetSocialLogin(Services services) {
    // With no default label, a compiler can warn about an enumerator that has no case.
    switch (services) {
        case Services::iOS:
            return std::make_unique<AuthService::GameCenterAuthService>();
        case Services::Google:
            return std::make_unique<AuthService::GoogleAuthService>();
        case Services::Facebook:
            return std::make_unique<AuthService::FacebookAuthService>();
    }
    return nullptr;
}

std::unique_ptr<UserData::IUserDataService> PlatformServiceBinder::GetUserDataService() {
    return std::make_unique<UserData::PlayfabUserDataService>();
}

}  // namespace Vantu::Framework::PlatformServices
