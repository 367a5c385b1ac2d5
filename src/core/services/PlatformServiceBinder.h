#pragma once
// Makes the service objects the platform services hold.
#include <memory>

#include "core/services/IAuthService.h"
#include "core/services/ISocialAuthService.h"
#include "core/services/IUserDataService.h"
#include "core/services/Services.h"

namespace Vantu::Framework::PlatformServices {

struct PlatformServiceBinder {
    static std::unique_ptr<AuthService::IAuthService> GetAuthService();
    // Null for a value outside the enumeration.
    static std::unique_ptr<AuthService::ISocialAuthService> GetSocialLogin(Services services);
    static std::unique_ptr<UserData::IUserDataService> GetUserDataService();
};

}  // namespace Vantu::Framework::PlatformServices
