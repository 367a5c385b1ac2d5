#pragma once
// The message box (framework popup "MessageBoxPopup"), set up with a MessageBoxDataModel: the
// message when there is one, each button with its caption or, without one, hidden and out of the
// button row. A button runs its callback, then the box closes.
#include "meta/navigation/MessageBoxDataModel.h"
#include "platform/scenes/SceneController.h"

namespace Platform {
class Button;
class GameObject;
class Label;
class UICanvas;
}  // namespace Platform

namespace Vantu::Keyfall {

class MessageBoxController : public Platform::SceneController {
public:
    Platform::Label* lbMessage = nullptr;
    Platform::Label* lbYes = nullptr;
    Platform::Label* lbNo = nullptr;
    Platform::GameObject* yesButton = nullptr;
    Platform::GameObject* noButton = nullptr;
    Platform::GameObject* buttonRow = nullptr;

    void Setup(const MessageBoxDataModel& data);
    void OnYesButtonClicked();
    void OnNoButtonClicked();

    const MessageBoxDataModel& data() const { return data_; }

    void OnSet(const Platform::SceneData& data) override;

private:
    MessageBoxDataModel data_;
};

}  // namespace Vantu::Keyfall
