#pragma once
// The social network's login: the network's SDK logs the player in, then the cloud backend logs in
// with the network's access token (making the account when missing).
#include <memory>
#include <string>

#include "core/services/ISocialAuthService.h"

namespace Vantu::Framework::PlatformServices::AuthService {

class FacebookAuthService : public ISocialAuthService {
public:
    void Init() override;
    void Login(LoginHandler loginCallback) override;
    void Logout() override;
    std::string GetAuthToken() override;

    std::string _message;        // the last status text
    LoginHandler LoginCallback;  // the pending login's callback

private:
    void OnSdkLogin(bool answered, bool cancelled, const std::string& error);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Vantu::Framework::PlatformServices::AuthService
