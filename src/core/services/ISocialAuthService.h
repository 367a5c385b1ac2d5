#pragma once
// A social login (the social network, the games sign-in service, the iOS game service).
#include <functional>
#include <string>

#include "core/services/IService.h"

namespace Vantu::Framework::PlatformServices::AuthService {

class ISocialAuthService : public IService {
public:
    using LoginHandler = std::function<void(bool success, const std::string& message)>;

    virtual void Init() = 0;
    virtual void Login(LoginHandler loginCallback) = 0;
    virtual void Logout() = 0;
    virtual std::string GetAuthToken() = 0;
};

}  // namespace Vantu::Framework::PlatformServices::AuthService
