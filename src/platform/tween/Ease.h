#pragma once
// Easing curves: map a tween's linear progress 0–1 to the eased one.
namespace Platform {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

constexpr float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

enum class LoopType { Restart, Yoyo };

}  // namespace Platform
