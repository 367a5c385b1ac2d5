#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/World.h"

namespace Platform {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.entry) p.entry->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Errors are not thrown across the game: a failing routine is logged and ends.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine ended with an error: ") + e.what());
    } catch (...) {
        Log::Error("a routine ended with an unknown error");
    }
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    Handle c = child.handle_;
    auto& cp = c.promise();
    cp.parent = parent;
    cp.entry = parent.promise().entry;
    if (cp.entry) cp.entry->current = c;
    return c;
}

namespace RoutineDetail {
void Suspend(Routine::Handle h, WaitKind kind, double resumeAt) {
    auto& p = h.promise();
    p.wait = kind;
    p.resumeAt = resumeAt;
    World* w = World::CurrentOrNull();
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
