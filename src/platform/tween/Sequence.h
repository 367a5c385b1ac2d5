#pragma once
// Tweens one after another or together on one timeline. A tween put in a sequence must not have
// started yet; it then belongs to the sequence (killing the sequence kills it).
#include <functional>

#include "platform/tween/Tween.h"

namespace Platform {

class Sequence : public Tween {
public:
    Sequence() = default;
    using Tween::Tween;

    Sequence& Append(const Tween& tween);
    // Starts with the last appended tween.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

}  // namespace Platform
