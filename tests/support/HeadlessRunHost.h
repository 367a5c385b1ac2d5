#pragma once
// The headless host as the place a simulated run plays in tests: scripted touches, fixed-length frames.
#include "backends/headless/HeadlessHost.h"
#include "gameplay/sim/RunTouchHost.h"

namespace MuvraTest {

class HeadlessRunHost : public Vantu::Keyfall::RunTouchHost {
public:
    explicit HeadlessRunHost(Platform::HeadlessHost& h) : host(h) {}
    Platform::World& world() override { return host.world(); }
    void Press(Platform::Vector2 p, int f) override { host.Press(p, f); }
    void Release(int f) override { host.Release(f); }
    void StepFrame() override { host.Step(); }
    double frameSeconds() const override { return host.frameSeconds(); }
    Platform::HeadlessHost& host;
};

}  // namespace MuvraTest
