#pragma once
// Point queries against the box colliders of the current World. Only colliders that are enabled, on
// active objects and on a layer in the mask answer; the first registered (added) one wins, so the
// answer never depends on memory layout.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class BoxCollider2D;
class World;

class Physics2D {
public:
    static constexpr uint32_t ALL_LAYERS = 0xffffffffu;
    static constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    static BoxCollider2D* OverlapPoint(Vector2 point, uint32_t layerMask = ALL_LAYERS);
    // Every hit, in registration order, appended to `out`; returns how many.
    static int OverlapPointAll(Vector2 point, std::vector<BoxCollider2D*>& out,
                               uint32_t layerMask = ALL_LAYERS);

    // The World's index (world.Service<Physics2D>()).
    explicit Physics2D(World&) {}
    BoxCollider2D* Query(Vector2 point, uint32_t layerMask) const;
    int QueryAll(Vector2 point, std::vector<BoxCollider2D*>& out, uint32_t layerMask) const;
    int colliderCount() const { return static_cast<int>(colliders_.size()); }

private:
    friend class BoxCollider2D;
    void Register(BoxCollider2D* c) { colliders_.push_back(c); }
    void Unregister(BoxCollider2D* c);
    static bool Answers(const BoxCollider2D& c, Vector2 point, uint32_t layerMask);
    std::vector<BoxCollider2D*> colliders_;
};

}  // namespace Platform
