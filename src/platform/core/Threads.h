#pragma once
// Whether this build may start threads of its own. The browser build runs on one thread (no shared
// memory is asked of the page): work that elsewhere goes to a thread of its own — a log writer, a
// decoder — is done where it is asked for, in the frame.
namespace Platform::Threads {

#if defined(MUVRA_SINGLE_THREAD)
inline constexpr bool kAvailable = false;
#else
inline constexpr bool kAvailable = true;
#endif

}  // namespace Platform::Threads
