/*
 * Places a drawable's scaled box in the world, and tells the tween manager when a drawable that
 * tweens may point to is destroyed.
 */
#include "platform/render/Drawable.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace Platform {

Drawable::~Drawable() {
    if (tweens_) tweens_->DrawableGone(this);
}

// Negative scales toggle the caller's flips: width 10 at scale -2 gives w = 20 and inverts flipX.
Rect Drawable::PlacedRect(Vector2 size, Vector2 pivot, bool& flipX, bool& flipY) const {
    const Transform& t = transform();
    Vector3 p = t.position();
    Vector3 s = t.lossyScale();
    if (s.x < 0) flipX = !flipX;
    if (s.y < 0) flipY = !flipY;
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

}  // namespace Platform
