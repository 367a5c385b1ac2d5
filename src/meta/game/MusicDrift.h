#pragma once
// Keeps the song's music on the board. The board runs on the frame clock, the music on the sound
// card's, and a cheap or virtual device can run a few percent off: left alone the two drift tens of
// milliseconds apart within a minute. Every frame the gap between where the board's clock is in the
// song and where the music is feeds a small proportional-integral loop that nudges the playback rate
// (the key is kept by "bgPitch"); the integral learns the device's clock error and keeps it, so later
// stretches start already corrected.
//
// A long frame is not drift: the board is drawn on a smoothed frame clock that pays such a frame back
// over the next few, so for a moment the drawn board trails its own clock. The loop steers by the
// clock, never by that lag, and the music does not jump for it. Only a gap no nudge can close in time
// (the sound card stopped or skipped, or frames stopped for longer than the clock lets the board
// move) makes the music jump to the board. What the player sees is measured against the drawn board;
// moments inside a stall are told apart from the rest.
#include <array>
#include <cstdint>

namespace Vantu::Keyfall {

class MusicDrift {
public:
    static constexpr double PROPORTIONAL = 6.0;  // rate change per second of gap
    static constexpr double INTEGRAL = 3.0;      // learnt clock error per second of gap per second
    static constexpr double MAX_NUDGE = 0.1;     // the rate stays within 10 % of the board's
    // A gap between the board's clock and the music this wide is a jump's work, not the rate's.
    static constexpr double JUMP_SECONDS = 0.016;
    // The frames stalled: a frame this many times as long as the frames before it.
    static constexpr double FRAME_STALL_FACTOR = 3.0;
    // A stall is over once the drawn board is back within this of its clock.
    static constexpr double CAUGHT_UP_SECONDS = 0.001;
    // At a stretch's start and after a jump the position read back is not yet the music's own.
    static constexpr double SETTLE_SECONDS = 0.25;
    // The gap the rate answers is smoothed over about this long: a reading of the sound card jitters by
    // a millisecond or two from frame to frame, and a rate that followed it would wobble the pitch.
    static constexpr double GAP_SMOOTHING_SECONDS = 0.1;

    struct Figures {
        double worstSeconds = 0;       // largest |drawn board − music| outside stalls
        double worstStallSeconds = 0;  // largest |drawn board − music| inside a stall
        double worstAt = 0;            // how far into its stretch (board seconds) the worst was
        int stretches = 0;
        double longestSeconds = 0;
        int frameStalls = 0;  // stalls begun by a long frame
        int musicStalls = 0;  // stalls of the sound card (or frames stopped too long): each closed by a jump
        int jumps = 0;
        int64_t samples = 0;         // frames measured outside stalls
        double rateStepSquares = 0;  // the rate's change from frame to frame, squared and summed
        double MedianSeconds() const;
        double RateSwing() const;               // the root mean square of that change (0.01: 1 % a frame)
        std::array<int32_t, 1001> histogram{};  // |gap| in 0.1 ms steps; the last bin holds the rest
    };

    // What the music should do this frame.
    struct Step {
        double rateFactor = 1;  // multiply the board's rate by this
        bool jump = false;
        double jumpTo = 0;  // music position in seconds
    };

    // One frame as the game screen saw it.
    struct Frame {
        bool together = false;        // the board and the music both run
        double boardSongSeconds = 0;  // how far the drawn board moved through the song this frame
        double musicSeconds = 0;      // where the music reads now
        double boardOwedSeconds = 0;  // song seconds the drawn board still trails its own clock by
        double frameSeconds = 0;      // the frame's real length (0: not known)
    };

    Step Update(const Frame& frame);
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
    double smoothGap_ = 0;
    double lastRate_ = 0;      // 0: no rate given in this stretch yet
    double typicalFrame_ = 0;  // the frames' usual length, stalls left out
    bool stalled_ = false;
    Figures figures_;
};

}  // namespace Vantu::Keyfall
