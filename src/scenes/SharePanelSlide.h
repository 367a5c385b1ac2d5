#pragma once
// The look of the share panel's animator: the sheet of share buttons slides up from below the screen
// while the animator is showing it and back down while it is hiding it (its rectangle's vertical
// offset moves a share of the way each frame). Once down it is put away, so nothing of it lies off
// the screen while the panel is hidden.
#include "platform/core/Behaviour.h"

namespace Platform {
class Animator;
class RectTransform;
}  // namespace Platform

class SharePanelSlide : public Platform::Behaviour {
public:
    Platform::Animator* animator = nullptr;
    Platform::RectTransform* sheet = nullptr;
    float shownY = 0;
    float hiddenY = 0;
    float speed = 12;  // share of the way covered per second

protected:
    void LateUpdate() override;
};
