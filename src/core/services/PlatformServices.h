#pragma once
// The game's front to the account services: the device login to the cloud game backend, the social
// login and the linking of a social account, and the player's cloud data. One scene component; the
// service objects behind it are made when it starts (or at its first call, whichever comes first).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/services/IAuthService.h"
#include "core/services/ISocialAuthService.h"
#include "core/services/IUserDataService.h"
#include "events/Signal.h"
#include "platform/core/Behaviour.h"

namespace Vantu::Framework::PlatformServices {

class PlatformServices : public Platform::Behaviour {
public:
    using StatusCallback = std::function<void(bool)>;

    // The live component; null while there is none.
    static PlatformServices* Instance() { return instance_; }

    // After every successful login.
    static inline Events::Signal<> PlayformServiceLoginSuccess;
    // After a successful social login or link.
    static inline Events::Signal<> onFbLogin;

    bool useFacebookServices = true;
    std::unique_ptr<AuthService::IAuthService> _authService;
    std::unique_ptr<AuthService::ISocialAuthService> _socialLogin;
    std::unique_ptr<UserData::IUserDataService> _userDataService;  // made at each successful login

    // The auth service, the social login or the user-data service; null for any other type.
    template <class T>
    T* GetService() {
        EnsureServices();
        if constexpr (std::is_same_v<T, AuthService::IAuthService>)
            return _authService.get();
        else if constexpr (std::is_same_v<T, AuthService::ISocialAuthService>)
            return _socialLogin.get();
        else if constexpr (std::is_same_v<T, UserData::IUserDataService>)
            return _userDataService.get();
        else
            return nullptr;
    }

    void LoginWithAuthService(StatusCallback onSucces);
    void LoginwithFB(StatusCallback login_status);
    void LinkWithFB(std::function<void()> onSuccess);
    void SetUserData(const std::string& key, const std::string& value, std::function<void()> callBack);
    std::string GetUserData(const std::string& key);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void EnsureServices();
    // The steps every successful login shares.
    void OnLoginSuccess();
    void OnAuthSuccess();
    void OnLoginFailure(std::string message);

    static inline PlatformServices* instance_ = nullptr;
    bool made_ = false;
    // Callers of LoginWithAuthService waiting for the backend's answer; each is answered once.
    std::vector<StatusCallback> waitingLogins_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Vantu::Framework::PlatformServices
