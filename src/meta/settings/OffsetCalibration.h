#pragma once
// The arithmetic of the tap-along calibration: clicks sound on a steady beat, the player taps with what
// they hear, and each tap's distance to its nearest beat is how late the sound reaches them. The median
// of those distances is the offset proposed (a stray early or late tap does not move it).
#include <optional>
#include <vector>

namespace Vantu::Keyfall {

class OffsetCalibration {
public:
    static constexpr double BEAT_SECONDS = 0.6;  // 100 beats a minute: easy to follow
    static constexpr int LEAD_IN_BEATS = 4;      // heard before taps count
    static constexpr int TAPS_NEEDED = 8;

    explicit OffsetCalibration(double beatSeconds = BEAT_SECONDS) : beat_(beatSeconds) {}

    // The time of a tap since the first click, in seconds of the music's clock.
    void Tap(double secondsSinceFirstClick);
    int tapCount() const { return int(offsets_.size()); }
    bool done() const { return tapCount() >= TAPS_NEEDED; }
    // The median offset in whole milliseconds, positive when the taps come after the clicks; nothing
    // before any tap counted.
    std::optional<int> ProposedOffsetMs() const;
    void Reset() { offsets_.clear(); }
    double beatSeconds() const { return beat_; }

private:
    double beat_;
    std::vector<double> offsets_;
};

}  // namespace Vantu::Keyfall
