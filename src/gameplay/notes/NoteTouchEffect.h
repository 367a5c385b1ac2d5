#pragma once
// The glow under a finger that holds a long tile.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class SpriteRenderer;
class Animator;
}  // namespace Platform

class NoteTouchEffect : public Platform::Behaviour {
public:
    Platform::SpriteRenderer* spriteRenderer = nullptr;
    Platform::Animator* animator = nullptr;

    // Placed at the touch (z 2) and shown.
    void OnTouchDown(Platform::Vector3 worldPoint);
    void OnTouchUp();
    // Animation events of the show and hide animations.
    void OnShowStarted();
    void OnHideEnded();

protected:
    void Start() override;
};
