#pragma once
// The look of the share panel's animator: the sheet of share buttons slides up from below the screen
// while the animator is showing it and back down while it is hiding it.
#include "platform/core/Behaviour.h"

namespace Platform {
class Animator;
}

class SharePanelSlide : public Platform::Behaviour {
public:
    Platform::Animator* animator = nullptr;
    float shownY = 0;
    float hiddenY = 0;
    float speed = 12;  // share of the way covered per second

protected:
    void LateUpdate() override;
};
