/*
 * Flips a stored state on click, shows it through the checkmark, then tells listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/render/Drawable.h"

namespace Platform {

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ShowState();
    if (!notify) return;
    // A copy, so listeners may change the list while being called.
    auto listeners = onValueChanged;
    for (auto& f : listeners)
        if (f) f(isOn_);
}

void Toggle::OnClick() {
    if (interactable && isActiveAndEnabled()) SetIsOn(!isOn_);
}

void Toggle::ShowState() {
    if (checkmark) checkmark->SetEnabled(isOn_);
}

}  // namespace Platform
