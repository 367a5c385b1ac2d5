#pragma once
// The headless host as the place a simulated run plays: scripted touches, fixed-length frames.
#include "backends/headless/HeadlessHost.h"
#include "gameplay/sim/RunTouchHost.h"

namespace MuvraSim {

class HeadlessRunHost : public Vantu::Keyfall::RunTouchHost {
public:
    explicit HeadlessRunHost(Platform::HeadlessHost& host) : host_(host) {}
    Platform::World& world() override { return host_.world(); }
    void Press(Platform::Vector2 p, int finger) override { host_.Press(p, finger); }
    void Release(int finger) override { host_.Release(finger); }
    void StepFrame() override { host_.Step(); }
    double frameSeconds() const override { return host_.frameSeconds(); }

private:
    Platform::HeadlessHost& host_;
};

}  // namespace MuvraSim
