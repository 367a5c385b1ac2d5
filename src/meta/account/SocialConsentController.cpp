#include "meta/account/SocialConsentController.h"

#include "meta/navigation/PopupManager.h"
#include "platform/Log.h"

namespace Vantu::Keyfall {

void SocialConsentController::Ask(std::function<void(bool)> answer) {
    auto* popups = PopupManager::Instance();
    size_t before = popups ? popups->popUpStack.size() : 0;
    if (popups) popups->ShowPopup(POPUP_NAME);
    SocialConsentController* panel = nullptr;
    if (popups && popups->popUpStack.size() > before)
        panel = popups->popUpStack.back()->GetComponent<SocialConsentController>();
    if (!panel) {
        Platform::Log::Warning("No consent panel to show: the social login is allowed without asking");
        if (answer) answer(true);
        return;
    }
    panel->answer = std::move(answer);
}

void SocialConsentController::Answer(bool allowed) {
    auto pending = std::move(answer);
    answer = nullptr;
    if (!pending) return;  // a second tap in the same frame
    auto* popups = PopupManager::Instance();
    if (popups && !popups->popUpStack.empty() && popups->popUpStack.back() == &gameObject())
        popups->ClosePopup();
    pending(allowed);
}

void SocialConsentController::OnDestroy() {
    // Closed some other way (a scene change clearing the popups): the login must still hear back.
    if (auto pending = std::move(answer)) {
        answer = nullptr;
        pending(false);
    }
}

}  // namespace Vantu::Keyfall
