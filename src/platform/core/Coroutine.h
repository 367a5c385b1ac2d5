#pragma once
// The standard coroutine library under one name. The browser build's C++ library (the one Emscripten
// ships) still has it only as <experimental/coroutine>: there its names are brought into std, so the
// routines read the same in every build.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace Platform {

// An awaiter that hands the thread to another routine. Where the standard way (returning the handle:
// a tail call) cannot be had — the browser build, whose suspension of the whole program for a page's
// event cannot unwind tail calls — the other routine is resumed from inside the awaiter instead,
// which costs a little stack per nested routine and means the same.
#if defined(__EMSCRIPTEN__)
using Transfer = void;
inline void TransferTo(std::coroutine_handle<> next) noexcept {
    next.resume();
}
#else
using Transfer = std::coroutine_handle<>;
inline std::coroutine_handle<> TransferTo(std::coroutine_handle<> next) noexcept {
    return next;
}
#endif

}  // namespace Platform
