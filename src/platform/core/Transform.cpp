/*
 * Only local values are stored; world values are worked out on each call by walking up the
 * parents, so moving a parent moves its children with nothing to update. SetPosition goes the
 * other way and turns the world point into the parent's space before storing it. The hierarchy
 * itself is read from the owning GameObject.
 */
#include "platform/core/Transform.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace Platform {
namespace {
// Turns counter-clockwise about z: 90 degrees takes (1, 0) to (0, 1).
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children().size());
}

Transform& Transform::GetChild(int index) const {
    return owner_.children().at(index)->transform();
}

// Scale, rotation, position, then the parents: with scale 2, rotation 90 and position (5, 0), the
// local point (1, 0) becomes (2, 0), (0, 2) and then (5, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = Rotate(local.Scaled(localScale_), localRotation_) + localPosition_;
    const Transform* t = parent();
    return t ? t->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost parent first. An axis scaled by 0 has no inverse and
// gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* t = parent();
    Vector3 inParent = t ? t->InverseTransformPoint(world) : world;
    Vector3 p = Rotate(inParent - localPosition_, -localRotation_);
    auto safe = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safe(p.x, localScale_.x), safe(p.y, localScale_.y), safe(p.z, localScale_.z)};
}

Vector3 Transform::position() const {
    const Transform* t = parent();
    return t ? t->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* t = parent();
    localPosition_ = t ? t->InverseTransformPoint(world) : world;
}

// Multiplies axis by axis and leaves out the rotations between parent and child.
Vector3 Transform::lossyScale() const {
    const Transform* t = parent();
    return t ? t->lossyScale().Scaled(localScale_) : localScale_;
}

float Transform::rotation() const {
    const Transform* t = parent();
    return t ? t->rotation() + localRotation_ : localRotation_;
}

Vector3 Transform::up() const {
    return Rotate({0, 1, 0}, rotation());
}

void Transform::Translate(Vector3 delta) {
    SetPosition(position() + Rotate(delta, rotation()));
}

}  // namespace Platform
