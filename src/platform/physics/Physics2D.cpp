/*
 * Answers point queries by walking one world's registered colliders in order. The static calls
 * find the current World's service and hand over to Query or QueryAll, and both judge each
 * collider with Answers.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"

namespace Platform {

void Physics2D::Unregister(BoxCollider2D* c) {
    // Erasing keeps the order of the rest, which the first-registered-wins rule relies on.
    std::erase(colliders_, c);
}

bool Physics2D::Answers(const BoxCollider2D& c, Vector2 point, uint32_t layerMask) {
    const GameObject& o = c.gameObject();
    // A layer outside 0–31 has no bit, so it fails even with ALL_LAYERS. The box is computed last,
    // after the cheaper tests.
    return c.isActiveAndEnabled() && !o.isDestroyed() && (LayerBit(o.layer()) & layerMask) &&
           c.OverlapPoint(point);
}

BoxCollider2D* Physics2D::Query(Vector2 point, uint32_t layerMask) const {
    for (BoxCollider2D* c : colliders_)
        if (Answers(*c, point, layerMask)) return c;
    return nullptr;
}

int Physics2D::QueryAll(Vector2 point, std::vector<BoxCollider2D*>& out, uint32_t layerMask) const {
    int n = 0;
    for (BoxCollider2D* c : colliders_)
        if (Answers(*c, point, layerMask)) {
            out.push_back(c);
            ++n;
        }
    return n;
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    World* w = World::CurrentOrNull();
    return w ? w->Service<Physics2D>().Query(point, layerMask) : nullptr;
}

int Physics2D::OverlapPointAll(Vector2 point, std::vector<BoxCollider2D*>& out, uint32_t layerMask) {
    World* w = World::CurrentOrNull();
    return w ? w->Service<Physics2D>().QueryAll(point, out, layerMask) : 0;
}

}  // namespace Platform
