/*
 * Works out a box's world rectangle from the transform on demand, and keeps the box listed in its
 * world's Physics2D from Awake until destruction.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"

namespace Platform {

BoxCollider2D::~BoxCollider2D() {
    if (index_) index_->Unregister(this);
}

void BoxCollider2D::Awake() {
    if (!index_) {
        index_ = &world().Service<Physics2D>();
        index_->Register(this);
    }
}

Rect BoxCollider2D::bounds() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Vector3 c = t.position();
    // Size ignores mirroring but the offset follows it: scale -2, size 1, offset 0.5 gives width
    // 2, centre moved by -1.
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    float cx = c.x + offset.x * s.x, cy = c.y + offset.y * s.y;
    return {cx - w / 2, cy - h / 2, w, h};
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    Rect r = bounds();
    return r.width > 0 && r.height > 0 && r.Contains(p);
}

}  // namespace Platform
