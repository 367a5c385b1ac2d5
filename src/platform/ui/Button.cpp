#include "platform/ui/Button.h"

namespace Platform {

void Button::OnClick() {
    if (!interactable || !isActiveAndEnabled()) return;
    ++clicks_;
    // A copy: a listener may change the list (a popup closing removes its own buttons' listeners).
    auto listeners = onClick;
    for (auto& f : listeners)
        if (f) f();
}

}  // namespace Platform
