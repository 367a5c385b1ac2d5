#pragma once
// Keeps the running routines of a World and resumes them in the frame loop's routine steps.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Routine.h"

namespace Platform {

class Behaviour;
struct TimeState;

struct RoutineEntry {
    Behaviour* owner = nullptr;
    Routine::Handle root;
    Routine::Handle current;  // the innermost routine of the chain, the one that waits
    uint32_t generation = 0;
    bool executing = false;
    bool stopRequested = false;
};

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Behaviour* owner, Routine routine, const TimeState& time);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait (other than end of frame) is over.
    void RunFrame(const TimeState& time);
    // Resumes the routines that wait for the end of the frame.
    void RunEndOfFrame(const TimeState& time);
    int runningCount() const { return static_cast<int>(active_.size()) - dead_; }

private:
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    void Compact();
    std::deque<RoutineEntry> entries_;  // stable addresses: promises point at their entry
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
    int dead_ = 0;
};

}  // namespace Platform
