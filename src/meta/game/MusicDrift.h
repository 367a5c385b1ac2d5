#pragma once
// Keeps the song's music on the board. The board runs on the frame clock, the music on the sound
// card's, and a cheap or virtual device can run a few percent off: left alone the two drift tens of
// milliseconds apart within a minute. Every frame the gap between where the board is in the song and
// where the music is feeds a small proportional-integral loop that nudges the playback rate (the key
// is kept by "bgPitch"); the integral learns the device's clock error and keeps it, so later
// stretches start already corrected. Only a gap no nudge can close in time (the music or the frames
// stalled) makes the music jump to the board.
#include <array>
#include <cstdint>

namespace Vantu::Keyfall {

class MusicDrift {
public:
    static constexpr double PROPORTIONAL = 6.0;  // rate change per second of gap
    static constexpr double INTEGRAL = 3.0;      // learnt clock error per second of gap per second
    static constexpr double MAX_NUDGE = 0.1;     // the rate stays within 10 % of the board's
    static constexpr double STALL_SECONDS = 0.1;
    // At a stretch's start and after a jump the position read back is not yet the music's own.
    static constexpr double SETTLE_SECONDS = 0.25;

    struct Figures {
        double worstSeconds = 0;  // largest |board − music| measured
        double longestSeconds = 0;
        int jumps = 0;
        int64_t samples = 0;
        double MedianSeconds() const;
        std::array<int32_t, 1001> histogram{};  // |gap| in 0.1 ms steps; the last bin holds the rest
    };

    // What the music should do this frame.
    struct Step {
        double rateFactor = 1;  // multiply the board's rate by this
        bool jump = false;
        double jumpTo = 0;  // music position in seconds
    };

    // A frame: `together` while board and music both run; `boardSongSeconds` how far the board moved
    // through the song this frame (frame time × the board's rate); `musicSeconds` where the music
    // reads now.
    Step Update(bool together, double boardSongSeconds, double musicSeconds);
    void Forget();  // a new song or device: the learnt clock error goes too

    const Figures& figures() const { return figures_; }
    double learntError() const { return integral_; }

private:
    bool measuring_ = false;
    double musicStart_ = 0;
    double boardSeconds_ = 0;
    double lastRaw_ = 0;   // the music's position as last read
    double sinceRaw_ = 0;  // board seconds since that reading changed
    double settleUntil_ = 0;
    double integral_ = 0;
    Figures figures_;
};

}  // namespace Vantu::Keyfall
