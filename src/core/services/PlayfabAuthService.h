#pragma once
// The device login to the cloud game backend (platform/services/CloudBackend.h), and the linking of a
// social account to the player logged in.
#include <memory>

#include "core/services/IAuthService.h"

namespace Vantu::Framework::PlatformServices::AuthService {

class PlayfabAuthService : public IAuthService {
public:
    // Always the device login, with the device's identifier, making the account when missing.
    void Login() override;
    // The backend keeps the login; there is nothing to undo on the device.
    void Logout() override {}
    void LinkSocialAccount(ISocialAuthService& social) override;

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // answers after this is gone do nothing
};

}  // namespace Vantu::Framework::PlatformServices::AuthService
