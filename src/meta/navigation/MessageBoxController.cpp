/*
 * Fills the box from the model passed at opening and keeps a copy in data_, from which the button
 * handlers later take their callbacks. Both handlers run the callback before asking SceneManager
 * to close.
 */
#include "meta/navigation/MessageBoxController.h"

#include "meta/navigation/SceneManager.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/UICanvas.h"

namespace Vantu::Keyfall {

void MessageBoxController::OnSet(const Platform::SceneData& data) {
    if (const auto* model = std::any_cast<MessageBoxDataModel>(&data)) {
        Setup(*model);
    } else {
        Platform::Log::Warning("Message box opened without its data");
        // An empty model hides both buttons and leaves the message label's text as it was.
        Setup({});
    }
}

void MessageBoxController::Setup(const MessageBoxDataModel& data) {
    data_ = data;
    if (lbMessage && !data_.message.empty()) lbMessage->SetText(data_.message);
    auto show = [](Platform::GameObject* button, Platform::Label* caption, const std::string& text) {
        if (!button) return;
        // The caption text alone decides visibility, so a callback given without a caption has no
        // button to start it.
        button->SetActive(!text.empty());
        if (caption && !text.empty()) caption->SetText(text);
    };
    show(yesButton, lbYes, data_.messageYes);
    show(noButton, lbNo, data_.messageNo);
    // The row closes up around the buttons left.
    if (auto* canvas = gameObject().GetComponentInParent<Platform::UICanvas>()) canvas->LayOut();
}

void MessageBoxController::OnYesButtonClicked() {
    auto callback = data_.OnYesButtonClicked;  // the callback may open another box over this one
    if (callback) callback();
    SceneManager::Instance().CloseScene();
}

void MessageBoxController::OnNoButtonClicked() {
    // Copied because a Setup during the callback would replace data_, and with it the function
    // still running.
    auto callback = data_.OnNoButtonClicked;
    if (callback) callback();
    SceneManager::Instance().CloseScene();
}

}  // namespace Vantu::Keyfall
