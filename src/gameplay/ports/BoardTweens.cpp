/*
 * Forwards the board's fades, moves and kills to the platform's tweens, turning a call with a null
 * target into a no-op. Only the local y move chooses an easing here; the others keep what Tweens
 * gives them.
 */
#include "gameplay/ports/BoardTweens.h"

#include "platform/core/GameObject.h"
#include "platform/render/Drawable.h"
#include "platform/tween/Tweens.h"

namespace BoardTweens {

void FadeAlpha(Platform::Drawable* drawable, float alpha, float duration) {
    if (drawable) Platform::Tweens::Fade(*drawable, alpha, duration);
}

void KillTweensOf(Platform::GameObject* target) {
    if (target) Platform::Tweens::Kill(*target);
}

void MoveLocalYOutQuad(Platform::Transform* transform, float y, float duration) {
    if (transform) Platform::Tweens::MoveLocalY(*transform, y, duration).SetEase(Platform::Ease::OutQuad);
}

void MoveTo(Platform::Transform* transform, Platform::Vector3 world, float duration) {
    if (transform) Platform::Tweens::Move(*transform, world, duration);
}

}  // namespace BoardTweens
