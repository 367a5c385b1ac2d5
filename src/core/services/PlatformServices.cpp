/*
 * Turns login requests into calls on the service objects, and their answers into events and
 * callbacks. Login, link and data calls first make sure the services exist. The device login
 * answers through the auth service's signals, the social login through a handler passed to it.
 * Both successful logins meet in OnLoginSuccess, which makes the user-data service, so the cloud
 * data calls have nothing to work on before that.
 */
#include "core/services/PlatformServices.h"

#include "core/services/PlatformServiceBinder.h"
#include "events/EventManager.h"
#include "events/PlatformServiceEvents.h"
#include "platform/Log.h"

namespace Vantu::Framework::PlatformServices {

using Platform::Log;

void PlatformServices::Awake() {
    instance_ = this;
}

void PlatformServices::Start() {
    EnsureServices();
}

void PlatformServices::OnDestroy() {
    // A newer component may have taken the slot in its Awake; it then stays the live one.
    if (instance_ == this) instance_ = nullptr;
}

void PlatformServices::EnsureServices() {
    if (made_) return;
    // One attempt only: useFacebookServices is read here and not again, and a null social login is
    // not asked for a second time.
    made_ = true;
    _authService = PlatformServiceBinder::GetAuthService();
    _socialLogin =
        PlatformServiceBinder::GetSocialLogin(useFacebookServices ? Services::Facebook : Services::Google);
    if (_socialLogin) _socialLogin->Init();
}

void PlatformServices::LoginWithAuthService(StatusCallback onSucces) {
    EnsureServices();
    // Queued before Login, so an answer that comes during that call already finds its caller.
    waitingLogins_.push_back(std::move(onSucces));
    // Connected once however often a login is asked for: a later success runs the shared steps once
    // and answers every caller still waiting, once each.
    _authService->onLoginSuccess.Connect(this, &PlatformServices::OnAuthSuccess);
    _authService->onLoginFailure.Connect(this, &PlatformServices::OnLoginFailure);
    _authService->Login();
}

void PlatformServices::OnAuthSuccess() {
    OnLoginSuccess();
    // Moved out first: a callback may ask for another login, which adds to the list and would
    // upset a loop running over it.
    auto waiting = std::move(waitingLogins_);
    waitingLogins_.clear();
    for (auto& callback : waiting)
        if (callback) callback(true);
}

void PlatformServices::OnLoginFailure(std::string message) {
    Log::Error("Framework :: Auth Service Error : " + message);
    _authService->onLoginFailure.Disconnect(this, &PlatformServices::OnLoginFailure);
    waitingLogins_.clear();
}

void PlatformServices::OnLoginSuccess() {
    Log::Info("PlatformServices successfully logged in ");
    Events::EventManager<>::Dispatch(Events::PlatformServiceEvents::BASE_AUTH_COMPLETE);
    // Replaces and destroys the service of an earlier login, so pointers from GetService do not
    // outlive a new login. BASE_AUTH_COMPLETE is dispatched before this change,
    // PlayformServiceLoginSuccess after it.
    _userDataService = PlatformServiceBinder::GetUserDataService();
    PlayformServiceLoginSuccess.Dispatch();
}

void PlatformServices::LoginwithFB(StatusCallback login_status) {
    EnsureServices();
    if (!_socialLogin) {
        if (login_status) login_status(false);
        return;
    }
    // Expires with this component, so a late answer returns before it touches any member.
    std::weak_ptr<int> alive = alive_;
    _socialLogin->Login([this, alive, login_status](bool success, const std::string&) {
        if (alive.expired()) return;
        if (success) {
            OnLoginSuccess();
            onFbLogin.Dispatch();
        }
        if (login_status) login_status(success);
    });
}

void PlatformServices::LinkWithFB(std::function<void()> onSuccess) {
    EnsureServices();
    if (!_socialLogin) return;
    std::weak_ptr<int> alive = alive_;
    _socialLogin->Login([this, alive, onSuccess](bool success, const std::string&) {
        if (alive.expired() || !success) return;
        // Linking keeps the current login: OnLoginSuccess is not run and the user-data service
        // stays as it is.
        _authService->LinkSocialAccount(*_socialLogin);
        onFbLogin.Dispatch();
        if (onSuccess) onSuccess();
    });
}

void PlatformServices::SetUserData(const std::string& key, const std::string& value,
                                   std::function<void()> callBack) {
    if (auto* data = GetService<UserData::IUserDataService>())
        data->SetUserData(key, value, std::move(callBack));
}

std::string PlatformServices::GetUserData(const std::string& key) {
    auto* data = GetService<UserData::IUserDataService>();
    return data ? data->GetUserData(key) : std::string();
}

}  // namespace Vantu::Framework::PlatformServices
