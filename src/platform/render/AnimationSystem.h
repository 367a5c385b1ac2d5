#pragma once
// Ticks animators and particle effects in the frame loop's animation step, in the order they were
// first woken (a World service: world.Service<AnimationSystem>()).
#include <vector>

#include "platform/core/World.h"

namespace Platform {

// Something the animation step advances each frame while it is enabled on an active object.
class Animated {
public:
    virtual ~Animated() = default;
    virtual bool animatedActive() const = 0;
    virtual void Animate(float deltaTime) = 0;
};

class AnimationSystem : public FrameSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {
        world_.AddSystem(this);
        items_.reserve(64);
    }
    ~AnimationSystem() override { world_.RemoveSystem(this); }
    void Add(Animated* a) { items_.push_back(a); }
    void Remove(Animated* a);
    void Tick(World& world) override;

private:
    World& world_;
    std::vector<Animated*> items_;
    bool ticking_ = false;
    bool holes_ = false;
};

}  // namespace Platform
