#pragma once
// Answers of a stand-in service, handed out on the main thread a number of frames after the call, in
// the order the calls were made. Answers queued while others are handed out wait for a later frame.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace Platform {

class FrameAnswers : private FrameSystem {
public:
    explicit FrameAnswers(World& world) : world_(world) { world_.AddSystem(this); }
    ~FrameAnswers() override { world_.RemoveSystem(this); }
    FrameAnswers(const FrameAnswers&) = delete;
    FrameAnswers& operator=(const FrameAnswers&) = delete;

    // frames 1: the next frame.
    void Later(std::function<void()> answer, int frames = 1) {
        pending_.push_back(
            {world_.time().frameCount + static_cast<uint64_t>(frames < 1 ? 1 : frames), std::move(answer)});
    }
    size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending {
        uint64_t dueFrame;
        std::function<void()> answer;
    };
    void Tick(World& world) override {
        std::vector<Pending> due, later;
        for (auto& p : pending_)
            (p.dueFrame <= world.time().frameCount ? due : later).push_back(std::move(p));
        pending_ = std::move(later);
        for (auto& p : due) p.answer();
    }

    World& world_;
    std::vector<Pending> pending_;
};

}  // namespace Platform
