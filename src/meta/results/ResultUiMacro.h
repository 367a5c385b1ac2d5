#pragma once
// The results screen's button layout: the home button as an icon beside replay instead of the wide
// text button, the share button shown, and replay moved to the middle of its row.
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class ResultUiMacro : public Platform::Behaviour {
public:
    Platform::GameObject* homeIconButton = nullptr;
    Platform::GameObject* homeTextButton = nullptr;
    Platform::GameObject* shareButton = nullptr;
    Platform::RectTransform* replayButton = nullptr;

protected:
    void Awake() override;
};

}  // namespace Vantu::Keyfall
