#pragma once
// The simulated player's fingers for a script: touches go in as the device's would, and a frame is the
// program's own frame (the headless step, or the window's).
#include <functional>

#include "gameplay/sim/RunTouchHost.h"
#include "platform/input/Input.h"

namespace Vantu::Keyfall {

class ScriptRunTouches : public RunTouchHost {
public:
    ScriptRunTouches(Platform::World& world, std::function<void()> frame, double frameSeconds)
        : world_(world), frame_(std::move(frame)), frameSeconds_(frameSeconds) {}
    Platform::World& world() override { return world_; }
    void Press(Platform::Vector2 p, int finger) override {
        last_[finger & 15] = p;
        world_.input().TouchDown(finger, p);
    }
    void Release(int finger) override { world_.input().TouchUp(finger, last_[finger & 15]); }
    void StepFrame() override { frame_(); }
    double frameSeconds() const override { return frameSeconds_; }

private:
    Platform::World& world_;
    std::function<void()> frame_;
    double frameSeconds_;
    Platform::Vector2 last_[16];
};

}  // namespace Vantu::Keyfall
