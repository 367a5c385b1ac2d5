#pragma once
// Routines: work that spans frames, written as C++20 coroutines.
//
//   Routine LivesManager::C_CountDown() {
//       while (counting) { co_await WaitForSeconds(1.0f); ... }
//   }
//
// A routine is started by a behaviour (StartCoroutine) and runs at once up to its first wait. The
// frame loop resumes it when the wait is over. A routine may co_await another Routine: the inner one
// runs at once and the outer one continues when it ends. Waiting never allocates.
#include <cstddef>
#include <cstdint>
#include <utility>
#include "platform/core/Coroutine.h"

namespace Platform {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, SecondsRealtime, Until, EndOfFrame };

struct RoutineEntry;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineEntry* entry = nullptr;
        Handle parent;
        WaitKind wait = WaitKind::None;
        uint64_t waitFrame = 0;
        double resumeAt = 0;
        bool (*until)(void*) = nullptr;
        void* untilContext = nullptr;

        // Frames come from per-size free lists: a routine started again and again (a speed-up at
        // every star) costs no heap traffic once warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            Transfer await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a routine runs it as a step of the current one.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() && noexcept;

private:
    Handle handle_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    Transfer await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept {
    return ChildAwaiter{std::move(*this)};
}

// Identifies a started routine; stale handles (of routines that ended) are ignored.
struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
};

namespace RoutineDetail {
void Suspend(Routine::Handle h, WaitKind kind, double resumeAt);
double ScaledNow();
double RealNow();
}  // namespace RoutineDetail

// Resumes after `seconds` of scaled game time, never in the same frame.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineDetail::Suspend(h, WaitKind::Seconds, RoutineDetail::ScaledNow() + seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes after `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineDetail::Suspend(h, WaitKind::SecondsRealtime, RoutineDetail::RealNow() + seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { RoutineDetail::Suspend(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { RoutineDetail::Suspend(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the predicate holds.
template <class Predicate>
struct WaitUntilAwaiter {
    Predicate predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.until = [](void* self) {
            return static_cast<bool>(static_cast<WaitUntilAwaiter*>(self)->predicate());
        };
        p.untilContext = this;
        RoutineDetail::Suspend(h, WaitKind::Until, 0);
    }
    void await_resume() const noexcept {}
};

template <class Predicate>
WaitUntilAwaiter<Predicate> WaitUntil(Predicate predicate) {
    return WaitUntilAwaiter<Predicate>{std::move(predicate)};
}

}  // namespace Platform
