#pragma once
// The login to the cloud game backend. Listeners connect to the two signals before calling Login.
#include <string>

#include "core/services/IService.h"
#include "events/Signal.h"

namespace Vantu::Framework::PlatformServices::AuthService {

class ISocialAuthService;

class IAuthService : public IService {
public:
    IAuthService() = default;

    Events::Signal<> onLoginSuccess;
    Events::Signal<std::string> onLoginFailure;

    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void LinkSocialAccount(ISocialAuthService& socialAuthService) = 0;
};

}  // namespace Vantu::Framework::PlatformServices::AuthService
