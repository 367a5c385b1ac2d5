/*
 * Advances the registered items by index; a removal during the walk only blanks its slot, so no
 * item is skipped.
 */
#include "platform/render/AnimationSystem.h"

#include <algorithm>

namespace Platform {

void AnimationSystem::Remove(Animated* a) {
    auto it = std::find(items_.begin(), items_.end(), a);
    if (it == items_.end()) return;
    if (ticking_) {
        *it = nullptr;  // compacted after the walk
        holes_ = true;
    } else {
        items_.erase(it);
    }
}

void AnimationSystem::Tick(World& world) {
    float dt = world.time().deltaTime;
    ticking_ = true;
    // The count is fixed here: items added during the walk start next frame, and indexes survive a
    // reallocation.
    size_t n = items_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animated* a = items_[i]; a && a->animatedActive()) a->Animate(dt);
    ticking_ = false;
    if (holes_) {
        std::erase(items_, nullptr);
        holes_ = false;
    }
}

}  // namespace Platform
