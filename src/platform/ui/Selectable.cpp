/*
 * Keeps the pressed state of a touchable control and scales it while held; repeated presses or
 * releases do nothing.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/World.h"
#include "platform/ui/UIInput.h"

namespace Platform {

Selectable::~Selectable() {
    if (input_) input_->Forget(this);
}

void Selectable::Awake() {
    input_ = &world().Service<UIInput>();
}

void Selectable::OnDisable() {
    // Releases first, so an object disabled under the finger does not come back still shrunk.
    if (pressed_) OnRelease();
    if (input_) input_->Forget(this);
}

void Selectable::OnPress(Vector2) {
    if (pressed_) return;
    pressed_ = true;
    if (pressedScale != 1) {
        // Read at each press, so a scale changed between presses is kept.
        restScale_ = transform().localScale();
        transform().SetLocalScale(restScale_ * pressedScale);
    }
}

void Selectable::OnRelease() {
    if (!pressed_) return;
    pressed_ = false;
    if (pressedScale != 1) transform().SetLocalScale(restScale_);
}

}  // namespace Platform
