#pragma once
// The first screen: the two login buttons (or the automatic login the player used last time), the
// loading indicator and progress bar, a message with a retry button when a start-up step fails, the
// language choice, and a watcher that tells the player when the device has no network.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/startup/NewGameInitializer.h"
#include "core/startup/StartupScreen.h"
#include "core/startup/StartupServices.h"
#include "platform/scenes/SceneController.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Button;
class GameObject;
class Label;
class Slider;
class Toggle;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewSplashScreenController : public Platform::SceneController, public StartupScreen {
public:
    static constexpr const char* GUEST_LOGGED_IN_KEY = "GuestLoggedIn";
    static constexpr const char* FB_LOGGED_IN_KEY = "FBLoggedIn";
    static constexpr const char* BACKGROUND_MUSIC = "Muvra BG Music-Temp";
    // A language toggle is named "toggle" + the language.
    static constexpr std::size_t TOGGLE_PREFIX_LENGTH = 6;

    // Where the first screen hands over; the scene data connects them to the scene and popup managers.
    struct Navigation {
        std::function<void()> openLanding;
        std::function<void()> showNoInternetPopup;
        std::function<bool()> isNoInternetPopupOpen;
    };

    Platform::Tween logoFadeOutTween;
    Platform::Label* lbMessage = nullptr;
    Platform::Button* retryButton = nullptr;
    Platform::GameObject* loadingAnimation = nullptr;
    Platform::GameObject* loadingContainer = nullptr;
    Platform::GameObject* loginContainer = nullptr;
    Platform::Slider* loadingBar = nullptr;
    float durationFadeIn = 0.5f;
    float durationFadeOut = 0.25f;
    Platform::GameObject* languageContainer = nullptr;
    // Plays forwards to hide the language choice, backwards to show it.
    Platform::Tween languageOptionTween;
    NewGameInitializer* GameInitializer = nullptr;
    std::function<void()> OnLanguageConfirmed;
    std::map<std::string, Platform::Toggle*> listToggles;
    Platform::GameObject* muvraAnimation = nullptr;

    StartupServices* services = nullptr;
    Navigation navigation;

    void GuestLogin();
    void FBLogin();

    // StartupScreen
    void Initialize() override;
    void ShowLoading(bool state) override;
    void ShowMessage(const std::string& text) override;
    void HideMessage() override;
    void ShowRetryButton() override;
    void HideRetryButton() override;
    void EnterGame() override;
    void ShowLanguageOptions(const std::string& defaultLanguage) override;
    void ShowNoInternet() override;

    void OnLanguageChanged(Platform::Toggle& toggle);
    void ConfirmLanguage();
    void switchAnimation(bool state);
    void UpdateLoadProgress(float p) override;
    // The no-internet popup's retry.
    void RetryAfterNoInternet();

protected:
    void Start() override;

private:
    bool StorageReadyFor(void (NewSplashScreenController::*login)());
    Platform::Routine C_WatchNetwork();
    Platform::Routine C_ConfirmLanguage();
    void Fade(Platform::GameObject& object, float from, float to, float duration, bool hideAtEnd = false);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vantu::Keyfall
