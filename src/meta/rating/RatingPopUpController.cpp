/*
 * Runs the rating popup from the first star to its closing. Each choice passes through Rating,
 * which lights the stars and schedules a single delayed action held in pending_. A later choice,
 * sending feedback or closing cancels that action, so two endings cannot both run. The feedback
 * toggles work separately, showing or hiding the send button through a routine guarded by a flag.
 */
#include "meta/rating/RatingPopUpController.h"

#include "core/localization/LocalizationManager.h"
#include "core/localization/TextKeys.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/TouchShield.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/services/UrlOpener.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

void RatingPopUpController::OnEnable() {
    for (auto& option : listRatingOption)
        if (option.toggle) option.toggle->SetIsOn(false, false);
    // OnEnable can run many times on the same object, but the listeners are added once; otherwise
    // one touch would be handled several times.
    if (!wired_) {
        wired_ = true;
        for (size_t i = 0; i < rateItem.size(); ++i) {
            auto& item = rateItem[i];
            item.index = static_cast<int>(i) + 1;
            // The number is copied into the listener, so the first item answers as 1 and the fifth
            // as 5.
            const int index = item.index;
            if (item.button) item.button->AddListener([this, index] { OnStarClick(index); });
        }
        for (auto& option : listRatingOption)
            if (option.toggle)
                option.toggle->onValueChanged.push_back([this](bool) {
                    // While a routine is running, further toggle changes start no other, so two
                    // tweens do not compete for the button.
                    if (isProcessingShowHideButton) return;
                    isProcessingShowHideButton = true;
                    StartCoroutine(C_UpdateSendButton());
                });
    }
    if (btnSendRating) btnSendRating->SetActive(false);
    Rating(0);
}

void RatingPopUpController::OnStarClick(int index) {
    Platform::Log::Info("on star clicked " + std::to_string(index));
    if (index != currentRate) Rating(index);
}

// Lights the items up to the given number: 3 lights 1, 2 and 3. Zero is the reset used by
// OnEnable; it clears the label and schedules nothing.
void RatingPopUpController::Rating(int stars) {
    Platform::Log::Info("rating called " + std::to_string(stars));
    for (auto& item : rateItem)
        if (item.active) item.active->SetActive(item.index <= stars);
    currentRate = stars;
    // A new choice replaces what the last one was about to do: never both the store and the close.
    if (pending_.valid()) StopCoroutine(pending_);
    pending_ = {};
    if (stars <= 0) {
        if (starLabel) starLabel->SetText({});
        return;
    }
    if (starLabel)
        starLabel->SetText(Utils::LocalizationManager::GetTranslation(
            std::string(Utils::TextKeys::PU_RATE_STAR) + std::to_string(stars)));
    // Four or five stars lead to the store after 0.5 seconds, one to three to a plain close after
    // 1 second.
    pending_ =
        stars > 3 ? StartCoroutine(C_OpenStoreLater(stars)) : StartCoroutine(C_CloseLater(CLOSE_DELAY));
}

Platform::Routine RatingPopUpController::C_OpenStoreLater(int stars) {
    co_await Platform::WaitForSeconds(STORE_DELAY);
    // The handle is cleared first because CloseScene stops whatever pending_ holds, and that would
    // be this very routine.
    pending_ = {};
    OpenStorePage();
    Utils::AnalyticsHelper::Instance().LogRateUs(stars, true);
    // Closing by itself: the touch the player may be making right now was meant for the popup.
    TouchShield::Hold(world());
    CloseScene();
}

Platform::Routine RatingPopUpController::C_CloseLater(float seconds) {
    co_await Platform::WaitForSeconds(seconds);
    pending_ = {};
    TouchShield::Hold(world());
    CloseScene();
}

void RatingPopUpController::OpenStorePage() {
    // The request is counted even when no address is set and nothing opens.
    ++storeOpened_;
    if (!storePageUrl.empty()) Platform::UrlOpener::Get().OpenURL(storePageUrl);
}

Platform::Routine RatingPopUpController::C_UpdateSendButton() {
    // Waiting one frame lets several toggle changes made together be read as one final state.
    co_await Platform::NextFrame();
    bool anyTicked = false;
    for (const auto& option : listRatingOption)
        anyTicked = anyTicked || (option.toggle && option.toggle->isOn());
    ShowSendButton(anyTicked);
    // The button stays active for the 0.25 seconds of its shrinking and is switched off only
    // afterwards.
    if (!anyTicked) co_await Platform::WaitForSeconds(SEND_BUTTON_TWEEN);
    if (!anyTicked && btnSendRating) btnSendRating->SetActive(false);
    isProcessingShowHideButton = false;
}

void RatingPopUpController::ShowSendButton(bool shown) {
    if (!btnSendRating) return;
    // The tween plays forward (grows in) or backward (shrinks away).
    if (shown) {
        btnSendRating->SetActive(true);
        // Growth starts from zero each time, so the button grows in again even if it was already
        // visible.
        btnSendRating->transform().SetLocalScale({0, 0, 1});
        Platform::Tweens::Scale(btnSendRating->transform(), 1.0f, SEND_BUTTON_TWEEN);
    } else {
        Platform::Tweens::Scale(btnSendRating->transform(), 0.0f, SEND_BUTTON_TWEEN);
    }
}

std::string RatingPopUpController::TickedComments() const {
    std::string joined;
    for (const auto& option : listRatingOption) {
        if (!option.toggle || !option.toggle->isOn()) continue;
        if (!joined.empty()) joined += "\n";
        joined += option.comment;
    }
    return joined;
}

void RatingPopUpController::SendFeedbackClick() {
    ShowSendButton(false);
    // The object is passed as a parameter, which is kept in the coroutine's own frame. A capture
    // would live in the temporary lambda, which is gone before the wait ends.
    StartCoroutine([](RatingPopUpController* self) -> Platform::Routine {
        co_await Platform::WaitForSeconds(SEND_BUTTON_TWEEN);
        if (self->btnSendRating) self->btnSendRating->SetActive(false);
    }(this));
    // The comments stay on the device: there is nowhere to send them yet.
    Platform::Log::Info("Feedback: " + TickedComments());
    if (pending_.valid()) StopCoroutine(pending_);
    pending_ = StartCoroutine(C_CloseLater(CLOSE_DELAY));
}

void RatingPopUpController::RatingClick() {
    if (currentRate <= 3) return;
    // Opens the store without the delay. CloseScene then cancels the scheduled opening, so the
    // page is not opened twice.
    OpenStorePage();
    CloseScene();
}

void RatingPopUpController::CloseScene() {
    if (pending_.valid()) StopCoroutine(pending_);
    pending_ = {};
    // The popup is a template popup: it is what closes (the screens under it stay), also when another
    // popup opened over it during the delay.
    auto* popups = PopupManager::Instance();
    if (!popups) return;
    auto& shown = popups->popUpStack;
    // Searches from the top popup down, climbing from this object through its parents until one is
    // the stack entry. If none matches, nothing is closed.
    for (auto it = shown.end(); it != shown.begin();) {
        --it;
        const Platform::GameObject* holder = &gameObject();
        while (holder && holder != *it) holder = holder->parent();
        if (!holder) continue;
        Platform::GameObject* mine = *it;
        // The entry leaves the stack before its object is destroyed, so the stack does not keep a
        // pointer to a destroyed popup.
        shown.erase(it);
        world().Destroy(mine);
        return;
    }
}

}  // namespace Vantu::Keyfall
