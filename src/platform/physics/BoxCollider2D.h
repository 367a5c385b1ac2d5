#pragma once
// An axis-aligned box on its object's layer, for point queries (Physics2D). The box is `size` world
// units before the transform's scale, centred at the transform's position plus `offset` (also scaled).
// Rotation is not taken into account.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

class Physics2D;

class BoxCollider2D : public Behaviour {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 boxSize, Vector2 boxOffset = {}) : size(boxSize), offset(boxOffset) {}
    ~BoxCollider2D() override;

    Vector2 size{1, 1};
    Vector2 offset{};

    Rect bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;

protected:
    void Awake() override;

private:
    friend class Physics2D;
    Physics2D* index_ = nullptr;
};

}  // namespace Platform
