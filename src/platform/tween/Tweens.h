#pragma once
// Makes tweens on the current World. Each animates from the value its target has when it starts
// (after its delay, or when its sequence reaches it) to the value given.
#include <functional>

#include "platform/core/Math.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace Platform {

class Drawable;
class GameObject;
class Transform;
class TweenManager;
class World;

class Tweens {
public:
    static Tween Move(Transform& transform, Vector3 to, float duration);
    static Tween MoveX(Transform& transform, float to, float duration);
    static Tween MoveY(Transform& transform, float to, float duration);
    static Tween MoveLocal(Transform& transform, Vector3 to, float duration);
    static Tween MoveLocalX(Transform& transform, float to, float duration);
    static Tween MoveLocalY(Transform& transform, float to, float duration);
    static Tween Scale(Transform& transform, Vector3 to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);
    // Alpha of a sprite renderer, label, image or any drawable.
    static Tween Fade(Drawable& drawable, float to, float duration);
    // Alpha of any colour; `owner` (when given) stops the tween when it goes.
    static Tween Fade(Color& color, float to, float duration, GameObject* owner = nullptr);
    static Tween Tint(Drawable& drawable, Color to, float duration);
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter,
                       GameObject* owner = nullptr);
    static Sequence NewSequence(GameObject* owner = nullptr);
    static Tween DelayedCall(float seconds, std::function<void()> callback, GameObject* owner = nullptr);

    // Kills the tweens animating the object; returns how many were running.
    static int Kill(GameObject& target, bool complete = false);
    static void KillAll(bool complete = false);
    static TweenManager& Manager();
};

}  // namespace Platform
