#pragma once
// The phone's games sign-in service as a social login; its token is the server authorisation code.
#include "core/services/ISocialAuthService.h"

namespace Vantu::Framework::PlatformServices::AuthService {

class GoogleAuthService : public ISocialAuthService {
public:
    void Init() override;
    void Login(LoginHandler cb) override;
    // Not offered by the service.
    void Logout() override;
    std::string GetAuthToken() override;
};

}  // namespace Vantu::Framework::PlatformServices::AuthService
