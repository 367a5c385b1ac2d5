#pragma once
// The app asking to end (the quit confirmation's "quit"). The host that runs the frame loop stops at
// the end of the frame in which Quit was asked for; tests read quitRequested().
#include <functional>

namespace Platform {

class Application {
public:
    static void Quit();
    static bool quitRequested() { return quitRequested_; }
    // Called once per Quit, before the host notices (a program may save first).
    static void SetQuitHandler(std::function<void()> handler);
    // Forgets a quit request (a new run of the game in the same process: tests, muvra-sim).
    static void Reset() { quitRequested_ = false; }

private:
    static inline bool quitRequested_ = false;
};

}  // namespace Platform
