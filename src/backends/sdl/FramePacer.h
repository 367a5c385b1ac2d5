#pragma once
// Keeps the window's frames to the display's rate. With a vertical sync that really waits, the present
// paces the frames; without one (or in a frame that drew nothing and so presented nothing) the loop
// sleeps to the next frame's deadline on the monotonic clock, to a fraction of a millisecond, so 120
// frames a second are as reachable as 60. Also keeps the intervals between frames for their figures.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

class FramePacer {
public:
    explicit FramePacer(double framesPerSecond);

    double period() const { return period_; }
    // Whether presents are known to wait for the display (false once they are seen not to).
    bool vsyncPaces() const { return vsync_; }
    void SetVsync(bool vsync) { vsync_ = vsync; }

    // At the end of a frame: `presented` when it was drawn and presented. Sleeps to the next deadline
    // unless the present already waited for the display. After a tenth of a second with nothing drawn the
    // loop keeps to half the rate (the logic still runs, nothing shows) and `woken` (a touch, a key, the
    // window) cuts the sleep short.
    void EndFrame(bool presented, const std::function<bool()>& woken = {});
    bool idle() const { return slowWhenIdle_ && still_ >= kIdleAfter; }
    // Off: the full rate even while idle (a flow script counts its seconds in frames).
    void SetSlowWhenIdle(bool slow) { slowWhenIdle_ = slow; }

    // The intervals between successive drawn frames, in seconds (the last 20,000).
    const std::vector<double>& intervals() const { return intervals_; }
    // "frames N (drawn D), interval p50 … p99 … max … ms" (the intervals between drawn frames).
    std::string Summary(uint64_t drawn) const;

    static double Now();
    // Sleeps until `deadline` (seconds on Now's clock), to within tens of microseconds.
    static void SleepUntil(double deadline);

private:
    static constexpr int kIdleAfter = 6;  // frames with nothing drawn (a tenth of a second)

    double period_;
    int still_ = 0;  // frames in a row with nothing drawn
    bool slowWhenIdle_ = true;
    bool presentedLast_ = false;
    bool vsync_ = false;
    double deadline_ = 0;
    double lastEnd_ = 0;
    int fastPresents_ = 0;  // presents in a row that returned far sooner than a display's frame
    std::vector<double> intervals_;
    size_t next_ = 0;
};

}  // namespace Platform
