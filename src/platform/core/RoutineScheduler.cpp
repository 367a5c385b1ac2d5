/*
 * Each routine has a slot in entries_, and active_ lists the slots in start order, the order in
 * which both frame steps visit them. Start runs a routine to its first wait, the frame steps
 * resume it, and Finish destroys it once it ends or is stopped. Finished slots stay listed until
 * Compact frees them, so nothing shifts or is reused while a step loops over active_. The
 * generation tells an old handle from the slot's next routine.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace Platform {

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t i : active_) {
        auto& e = entries_[i];
        if (e.root) e.root.destroy();
        e.root = {};
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine, const TimeState&) {
    if (!routine.valid()) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    RoutineEntry& e = entries_[index];
    e.owner = owner;
    e.root = routine.Release();
    e.current = e.root;
    e.stopRequested = false;
    e.executing = false;
    e.root.promise().entry = &e;
    active_.push_back(index);
    // Made before Resume: a routine that ends without waiting raises the generation there, so the
    // caller gets a handle that already counts as ended.
    RoutineHandle handle{index, e.generation};
    Resume(index);  // runs at once up to its first wait
    return handle;
}

void RoutineScheduler::Resume(uint32_t index) {
    RoutineEntry& e = entries_[index];
    e.executing = true;
    e.current.promise().wait = WaitKind::None;
    e.current.resume();
    // Cleared first, since Finish only marks an entry that is still executing.
    e.executing = false;
    if (e.stopRequested || e.root.done()) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    RoutineEntry& e = entries_[index];
    if (!e.root) return;
    if (e.executing) {  // stopped from inside itself: ends when it next suspends
        e.stopRequested = true;
        return;
    }
    // The entry is emptied before the frame is destroyed, so a destructor in the frame that stops
    // this routine again finds no root and returns.
    Routine::Handle root = e.root;
    e.root = {};
    e.current = {};
    e.owner = nullptr;
    ++e.generation;
    ++dead_;
    root.destroy();  // the chain's inner routines are owned by the frames above them
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle.valid() || handle.index >= entries_.size()) return;
    RoutineEntry& e = entries_[handle.index];
    if (e.generation != handle.generation || !e.root) return;
    Finish(handle.index);
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
    for (size_t i = 0; i < active_.size(); ++i) {
        RoutineEntry& e = entries_[active_[i]];
        if (e.root && e.owner == owner) Finish(active_[i]);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle.valid() || handle.index >= entries_.size()) return false;
    const RoutineEntry& e = entries_[handle.index];
    return e.generation == handle.generation && e.root && !e.stopRequested;
}

void RoutineScheduler::RunFrame(const TimeState& time) {
    // Routines started during this step are appended; their wait began this frame, so they are skipped.
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        RoutineEntry& e = entries_[index];
        if (!e.root || e.executing) continue;
        auto& p = e.current.promise();
        // A wait begun in frame 10 is first checked in frame 11, so even WaitForSeconds(0) lasts
        // into the next frame.
        if (p.waitFrame >= time.frameCount) continue;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = time.time >= p.resumeAt;
                break;
            case WaitKind::SecondsRealtime:
                ready = time.realtimeSinceStartup >= p.resumeAt;
                break;
            case WaitKind::Until:
                ready = p.until && p.until(p.untilContext);
                break;
            case WaitKind::EndOfFrame:
            case WaitKind::None:
                break;
        }
        if (ready) Resume(index);
    }
    Compact();
}

// There is no frame check here: a routine started during this loop that waits for the end of the
// frame is resumed in the same pass. One that waits again after its turn is already behind the
// index and resumes in the next pass.
void RoutineScheduler::RunEndOfFrame(const TimeState&) {
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        RoutineEntry& e = entries_[index];
        if (!e.root || e.executing) continue;
        if (e.current.promise().wait == WaitKind::EndOfFrame) Resume(index);
    }
    Compact();
}

// Keeps the order of the live slots: with 4, 7 and 9 listed and 7 ended, active_ becomes 4, 9 and
// 7 goes to free_.
void RoutineScheduler::Compact() {
    if (dead_ == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        if (entries_[index].root) {
            active_[out++] = index;
        } else {
            free_.push_back(index);
        }
    }
    active_.resize(out);
    dead_ = 0;
}

}  // namespace Platform
