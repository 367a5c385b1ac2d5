/*
 * Runs the first screen: it picks a login, starts the game's initializer and shows what start-up
 * reports back. Start either repeats the remembered login or offers the login buttons; both logins
 * pass a storage check before they call the initializer. The initializer is started from here, and
 * the StartupScreen methods show its progress, messages, retry button and language choice. Leaving
 * the screen and opening the no-internet popup go through the navigation callbacks, which may be
 * unset.
 */
#include "meta/landing/NewSplashScreenController.h"

#include <vector>

#include "core/game/GameManager.h"
#include "core/game/StaticDataManager.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/net/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Drawable.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Toggle.h"

namespace Vantu::Keyfall {

using Platform::PlayerPrefs;

namespace {
// Lets the callers pass scene objects that are not set up; a null one is skipped.
void SetShown(Platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void NewSplashScreenController::Start() {
    // Started before any login, so the watcher also covers the time the player spends on the login
    // buttons.
    StartCoroutine(C_WatchNetwork());
    // The way the player logged in last time; a guest login wins when both are remembered.
    if (PlayerPrefs::GetInt(GUEST_LOGGED_IN_KEY, 0) == 1) {
        GuestLogin();
    } else if (PlayerPrefs::GetInt(FB_LOGGED_IN_KEY, 0) == 1) {
        FBLogin();
    } else {
        SetShown(loginContainer, true);
    }
}

// A login writes the player's records at once: with a full storage or a folder that cannot be
// written it could only fail, so the player is told what is wrong first, and the retry logs in.
bool NewSplashScreenController::StorageReadyFor(void (NewSplashScreenController::*login)()) {
    // Without an initializer there is no storage to ask about, so the login goes on.
    if (!GameInitializer || GameInitializer->StorageReady()) return true;
    SetShown(loginContainer, false);
    SetShown(loadingContainer, true);
    // Keeps the login that was asked for as a member pointer, so one handler serves both. When it
    // fires, the login runs from its beginning and makes this same check again.
    GameInitializer->onStorageReady = [this, login] { (this->*login)(); };
    return false;
}

void NewSplashScreenController::GuestLogin() {
    if (!StorageReadyFor(&NewSplashScreenController::GuestLogin)) return;
    ShowLoading(true);
    SetShown(loginContainer, false);
    // Set before Initialize, so that the flag already tells the kind of login when start-up
    // begins.
    StaticDataManager::isGuestLogin = true;
    if (services) services->LoginWithAuthService();
    if (GameInitializer) GameInitializer->Initialize();
}

void NewSplashScreenController::FBLogin() {
    if (!StorageReadyFor(&NewSplashScreenController::FBLogin)) return;
    StaticDataManager::isGuestLogin = false;
    ShowLoading(true);
    SetShown(loginContainer, false);
    // Initialize below is called without waiting for this answer. Success needs nothing more here;
    // a failure brings the login buttons back and hides the loading indicator.
    if (services) {
        // The answer may come after this screen is gone.
        std::weak_ptr<bool> alive = alive_;
        services->LoginwithFB([this, alive](bool success, const std::string&) {
            // The weak pointer is tested first, since members may be touched only while the screen
            // exists.
            if (alive.expired() || success) return;
            SetShown(loginContainer, true);
            ShowLoading(false);
        });
    }
    if (GameInitializer) GameInitializer->Initialize();
}

void NewSplashScreenController::Initialize() {
    SetShown(loadingAnimation, false);
    SetShown(loadingContainer, false);
}

void NewSplashScreenController::ShowLoading(bool state) {
    SetShown(loadingContainer, state);
    SetShown(loadingAnimation, state);
}

// Fades every drawable under the object, inactive ones included, from a set starting alpha. With
// hideAtEnd the object itself is switched off once the fade is over.
void NewSplashScreenController::Fade(Platform::GameObject& object, float from, float to, float duration,
                                     bool hideAtEnd) {
    std::vector<Platform::Drawable*> drawables;
    object.GetComponentsInChildren(drawables, true);
    for (auto* d : drawables) {
        // Ends a fade still running on the same object, so that a quick show and hide do not pull
        // the alpha in two directions.
        Platform::Tweens::Kill(d->gameObject());
        d->SetAlpha(from);
        auto tween = Platform::Tweens::Fade(*d, to, duration);
        // All the fades last equally long, so the first drawable's end stands for the whole group
        // and the object is switched off once, not once per drawable.
        if (hideAtEnd && d == drawables.front()) tween.OnComplete([&object] { object.SetActive(false); });
    }
}

void NewSplashScreenController::ShowMessage(const std::string& text) {
    if (lbMessage) {
        lbMessage->SetText(text);
        // The label may have been switched off by an earlier HideMessage, so it is made active
        // before it fades in.
        lbMessage->gameObject().SetActive(true);
        Fade(lbMessage->gameObject(), 0, 1, durationFadeIn);
    }
    SetShown(loadingAnimation, false);
}

void NewSplashScreenController::HideMessage() {
    // A label already hidden is left alone; fading it would first set its alpha to 1.
    if (lbMessage && lbMessage->gameObject().activeSelf())
        Fade(lbMessage->gameObject(), 1, 0, durationFadeOut, true);
}

void NewSplashScreenController::ShowRetryButton() {
    // The button takes the progress bar's place: a bar standing still under it only confuses.
    if (loadingBar) loadingBar->gameObject().SetActive(false);
    if (!retryButton) return;
    retryButton->gameObject().SetActive(true);
    SetShown(loadingAnimation, false);
    Fade(retryButton->gameObject(), 0, 1, durationFadeIn);
}

void NewSplashScreenController::HideRetryButton() {
    SetShown(loadingAnimation, true);
    if (loadingBar) loadingBar->gameObject().SetActive(true);
    if (!retryButton) return;
    Fade(retryButton->gameObject(), 1, 0, durationFadeOut);
    retryButton->gameObject().SetActive(false);
}

void NewSplashScreenController::EnterGame() {
    if (navigation.openLanding) navigation.openLanding();
}

void NewSplashScreenController::ShowNoInternet() {
    // The animation stops even when the popup is already open; only opening it a second time is
    // avoided. An unset isNoInternetPopupOpen counts as not open.
    switchAnimation(false);
    if (navigation.isNoInternetPopupOpen && navigation.isNoInternetPopupOpen()) return;
    if (navigation.showNoInternetPopup) navigation.showNoInternetPopup();
}

// Takes up start-up again at the version step instead of going through the login once more.
void NewSplashScreenController::RetryAfterNoInternet() {
    switchAnimation(true);
    if (GameInitializer) GameInitializer->RetryVersionStep();
}

// Runs once: the first time the device reports no connection, the player is told.
Platform::Routine NewSplashScreenController::C_WatchNetwork() {
    // Waits for as long as the device is reachable and then goes on once. The check for an open
    // popup below matters because ShowNoInternet may have opened it already.
    co_await Platform::WaitUntil([] { return !Platform::Reachability::IsReachable(); });
    switchAnimation(false);
    if (!(navigation.isNoInternetPopupOpen && navigation.isNoInternetPopupOpen()) &&
        navigation.showNoInternetPopup)
        navigation.showNoInternetPopup();
}

void NewSplashScreenController::ShowLanguageOptions(const std::string& defaultLanguage) {
    SetShown(languageContainer, true);
    // Switches on the toggle of the default language if there is one; an unknown language leaves
    // the toggles as they are, and the choice is still shown.
    if (auto it = listToggles.find(defaultLanguage); it != listToggles.end() && it->second)
        it->second->SetIsOn(true);
    // The tween's forward direction hides the choice, so showing it means playing backwards.
    languageOptionTween.PlayBackwards();
}

void NewSplashScreenController::OnLanguageChanged(Platform::Toggle& toggle) {
    // Choosing another language can also report the toggle that went off; only the one now on sets
    // the language.
    if (!toggle.isOn()) return;
    const std::string& name = toggle.gameObject().name();
    // The language is what follows the six-letter prefix: "toggleEnglish" gives "English". A name
    // of six characters or fewer carries no language and is ignored.
    if (name.size() <= TOGGLE_PREFIX_LENGTH) return;
    const std::string language = name.substr(TOGGLE_PREFIX_LENGTH);
    auto& table = Platform::TextTable::Shared();
    // A language without texts is only logged; the font is still set up for it.
    if (!table.SetLanguage(language)) Platform::Log::Warning("No texts in " + language);
    GameManager::Instance().SetupGameFont(language);
}

void NewSplashScreenController::ConfirmLanguage() {
    StartCoroutine(C_ConfirmLanguage());
}

Platform::Routine NewSplashScreenController::C_ConfirmLanguage() {
    languageOptionTween.PlayForward();
    // Waits out the hiding tween, so that OnLanguageConfirmed is called after the choice has left
    // the screen.
    co_await Platform::WaitForSeconds(languageOptionTween.Duration());
    if (OnLanguageConfirmed) OnLanguageConfirmed();
}

void NewSplashScreenController::switchAnimation(bool state) {
    SetShown(muvraAnimation, state);
}

void NewSplashScreenController::UpdateLoadProgress(float p) {
    if (!loadingBar) return;
    loadingBar->SetValue(p);
    // A laid-out bar: the fill's rectangle is what the layout sizes it from.
    if (!loadingBar->fill || !loadingBar->track) return;
    auto* fill = loadingBar->fill->gameObject().GetComponent<Platform::RectTransform>();
    auto* track = loadingBar->track->gameObject().GetComponent<Platform::RectTransform>();
    // Sets the fill's width as a share of the track's: with a track 400 wide and a normalized
    // value of 0.25 the fill is 100 wide. The normalized value is used rather than p, so the
    // slider's own range is respected.
    if (fill && track) fill->sizeDelta.x = track->sizeDelta.x * loadingBar->normalizedValue();
}

}  // namespace Vantu::Keyfall
