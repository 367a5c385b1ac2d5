#include "backends/sdl/FramePacer.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/Log.h"

namespace Platform {

namespace {
constexpr size_t kKept = 20000;
}

FramePacer::FramePacer(double framesPerSecond) : period_(1.0 / std::clamp(framesPerSecond, 10.0, 480.0)) {
    // The kernel may otherwise let a sleep run 50 µs long to batch wake-ups: a frame's deadline is
    // worth more than that.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    intervals_.reserve(kKept);
    deadline_ = Now() + period_;
    lastEnd_ = Now();
}

double FramePacer::Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void FramePacer::SleepUntil(double deadline) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(deadline);
    t.tv_nsec = static_cast<long>((deadline - static_cast<double>(t.tv_sec)) * 1e9);
    if (t.tv_nsec >= 1000000000L) {
        ++t.tv_sec;
        t.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

void FramePacer::EndFrame(bool presented, const std::function<bool()>& woken) {
    double now = Now();
    if (presented && vsync_) {
        // A present that returns at once, frame after frame, did not wait for the display: the
        // clock paces from then on.
        fastPresents_ = now - lastEnd_ < period_ * 0.5 ? fastPresents_ + 1 : 0;
        if (fastPresents_ >= 30) {
            vsync_ = false;
            Log::Info("The display's sync does not wait: frames paced by the clock");
        }
    }
    still_ = presented ? 0 : still_ + 1;
    const double period = idle() ? period_ * 2 : period_;
    if (presented && vsync_) {
        deadline_ = now + period;
    } else {
        // Deadlines a period apart; a frame that ran a whole period past its own starts the count
        // again from now (a late one only catches up).
        if (now > deadline_ + period) deadline_ = now;
        if (idle() && woken) {
            // Idle: short naps, so a touch is answered within a few milliseconds.
            while (now < deadline_ && !woken()) {
                SleepUntil(std::min(deadline_, now + 0.004));
                now = Now();
            }
        } else {
            SleepUntil(deadline_);
        }
        now = Now();
        deadline_ += period;
    }
    // Only the intervals between drawn frames: what a moving screen shows.
    if (presented && presentedLast_) {
        const double interval = now - lastEnd_;
        if (intervals_.size() < kKept)
            intervals_.push_back(interval);
        else
            intervals_[next_++ % kKept] = interval;
    }
    presentedLast_ = presented;
    lastEnd_ = now;
}

std::string FramePacer::Summary(uint64_t drawn) const {
    std::vector<double> sorted = intervals_;
    if (sorted.empty()) return "no two frames drawn in a row";
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
    };
    char text[200];
    std::snprintf(
        text, sizeof text,
        "frames drawn %llu, %zu intervals between drawn frames: p50 %.2f ms, p99 %.2f ms, max %.2f ms "
        "(target %.2f ms)",
        static_cast<unsigned long long>(drawn), sorted.size(), at(0.5) * 1e3, at(0.99) * 1e3,
        sorted.back() * 1e3, period_ * 1e3);
    return text;
}

}  // namespace Platform
