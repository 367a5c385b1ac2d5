/*
 * Turns a point on the track into a clamped value, then moves the handle, resizes the fill and
 * tells the listeners, in that order.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace Platform {

float Slider::normalizedValue() const {
    // An empty or reversed range reads as 0, avoiding a division by zero.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

void Slider::SetValue(float v, bool notify) {
    v = Mathf::Clamp(v, std::fmin(minValue, maxValue), std::fmax(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    ShowValue();
    if (!notify) return;
    // A copy, so a listener may add or remove listeners during the loop.
    auto listeners = onValueChanged;
    for (auto& f : listeners)
        if (f) f(value_);
}

void Slider::OnPress(Vector2 worldPoint) {
    Selectable::OnPress(worldPoint);
    SetFromPoint(worldPoint);
}

void Slider::OnDrag(Vector2 worldPoint) {
    SetFromPoint(worldPoint);
}

void Slider::SetFromPoint(Vector2 p) {
    if (!track || !interactable) return;
    Rect r = track->bounds();
    if (r.width <= 0) return;
    // On a track from x = 100 to 300 with values 0 to 10, a touch at 150 gives 2.5.
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01((p.x - r.x) / r.width));
}

void Slider::ShowValue() {
    if (!track) return;
    Rect r = track->bounds();
    float t = normalizedValue();
    if (handle) {
        Vector3 p = handle->transform().position();
        handle->transform().SetPosition({r.x + r.width * t, p.y, p.z});
    }
    if (fill) {
        // The full width is recorded once, before the first resize; otherwise each update would
        // shrink the already shortened fill.
        if (fillFullWidth_ < 0) fillFullWidth_ = fill->size.x;
        fill->pivot = {0, fill->pivot.y};
        fill->size.x = fillFullWidth_ * t;
        Vector3 p = fill->transform().position();
        fill->transform().SetPosition({r.x, p.y, p.z});
    }
}

}  // namespace Platform
