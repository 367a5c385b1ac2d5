#pragma once
// The few tweens the board uses, in one place: fades of a tile's look and the camera's move back.
#include "platform/core/Math.h"

namespace Platform {
class Drawable;
class GameObject;
class Transform;
}  // namespace Platform

namespace BoardTweens {

void FadeAlpha(Platform::Drawable* drawable, float alpha, float duration);
void KillTweensOf(Platform::GameObject* target);
// Moves the local y to `y` over `duration` seconds, ease-out quadratic.
void MoveLocalYOutQuad(Platform::Transform* transform, float y, float duration);
void MoveTo(Platform::Transform* transform, Platform::Vector3 world, float duration);

}  // namespace BoardTweens
