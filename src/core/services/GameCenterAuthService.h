#pragma once
// The iOS game service as a social login: authenticates the local game user; it gives no token.
#include "core/services/ISocialAuthService.h"

namespace Vantu::Framework::PlatformServices::AuthService {

class GameCenterAuthService : public ISocialAuthService {
public:
    void Init() override {}
    void Login(LoginHandler cb) override;
    void Logout() override {}
    std::string GetAuthToken() override { return {}; }
};

}  // namespace Vantu::Framework::PlatformServices::AuthService
