/*
 * Runs nested coroutines as one chain under a single scheduler entry. Awaiting a child links it to
 * its parent and makes it the entry's current routine; when it ends, the final awaiter moves
 * `current` back and continues the parent. Waits only note their kind and due time in the promise.
 * Frames are recycled through per-thread free lists.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/World.h"

namespace Platform {

namespace {
// Frames up to 4 KiB are kept in free lists of 64-byte size classes when they end; larger ones go
// straight to the heap.
constexpr std::size_t kFrameClass = 64;
constexpr std::size_t kFrameClasses = 64;
struct FreeFrame {
    FreeFrame* next;
};
struct FramePool {
    FreeFrame* lists[kFrameClasses] = {};
    ~FramePool() {
        for (FreeFrame*& head : lists)
            while (head) {
                FreeFrame* f = head;
                head = f->next;
                ::operator delete(f);
            }
    }
};
thread_local FramePool framePool;
// Rounds up: 100 bytes give class 2, a 128-byte block. Class 63 (up to 4032 bytes) is the last
// with a list.
std::size_t ClassOf(std::size_t size) {
    return (size + kFrameClass - 1) / kFrameClass;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* f = framePool.lists[c]) {
        framePool.lists[c] = f->next;
        return f;
    }
    return ::operator new(c* kFrameClass);
}

// `size` must give the same class as at allocation, since the block keeps no record of it; the
// link overwrites the dead frame's first bytes.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kFrameClasses) return ::operator delete(frame);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = framePool.lists[c];
    framePool.lists[c] = f;
}

Transfer Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        // Done before the transfer, or the entry would still name the ended child at the parent's
        // next wait.
        if (p.entry) p.entry->current = p.parent;
        return TransferTo(p.parent);
    }
    return TransferTo(std::noop_coroutine());
}

void Routine::promise_type::unhandled_exception() {
    // Errors are not thrown across the game: a failing routine is logged and ends.
    try {
        // Rethrown only to find its type. Nothing escapes, so an awaiting parent continues as if
        // the child had ended normally.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine ended with an error: ") + e.what());
    } catch (...) {
        Log::Error("a routine ended with an unknown error");
    }
}

Transfer Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    Handle c = child.handle_;
    auto& cp = c.promise();
    cp.parent = parent;
    cp.entry = parent.promise().entry;
    if (cp.entry) cp.entry->current = c;
    return TransferTo(c);
}

namespace RoutineDetail {
void Suspend(Routine::Handle h, WaitKind kind, double resumeAt) {
    auto& p = h.promise();
    p.wait = kind;
    p.resumeAt = resumeAt;
    World* w = World::CurrentOrNull();
    // The frame the wait began in, or 0 without a World.
    p.waitFrame = w ? w->time().frameCount : 0;
}
double ScaledNow() {
    World* w = World::CurrentOrNull();
    return w ? w->time().time : 0;
}
double RealNow() {
    World* w = World::CurrentOrNull();
    return w ? w->time().realtimeSinceStartup : 0;
}
}  // namespace RoutineDetail

}  // namespace Platform
