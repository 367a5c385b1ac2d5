#include "meta/game/MusicDrift.h"

#include <algorithm>
#include <cmath>

namespace Vantu::Keyfall {

double MusicDrift::Figures::MedianSeconds() const {
    if (samples <= 0) return 0;
    int64_t seen = 0;
    for (size_t i = 0; i < histogram.size(); ++i) {
        seen += histogram[i];
        if (2 * seen >= samples) return static_cast<double>(i) * 0.0001;
    }
    return static_cast<double>(histogram.size() - 1) * 0.0001;
}

double MusicDrift::Figures::RateSwing() const {
    return samples > 0 ? std::sqrt(rateStepSquares / static_cast<double>(samples)) : 0.0;
}

void MusicDrift::Forget() {
    measuring_ = false;
    integral_ = 0;
}

MusicDrift::Step MusicDrift::Update(const Frame& f) {
    Step step;
    step.rateFactor = 1 + integral_;
    // The frames' usual length, learnt from every frame that is not itself a stall.
    bool longFrame = false;
    if (f.frameSeconds > 0) {
        longFrame = typicalFrame_ > 0 && f.frameSeconds > FRAME_STALL_FACTOR * typicalFrame_;
        if (!longFrame)
            typicalFrame_ = typicalFrame_ > 0 ? typicalFrame_ * 0.9 + f.frameSeconds * 0.1 : f.frameSeconds;
    }
    // A new stretch begins whenever the two stop moving together, or the music went back (it was
    // started again from its beginning): from there the board and the music count from where they are.
    if (!f.together || !measuring_ || f.musicSeconds < lastRaw_ - 0.5) {
        if (f.together) ++figures_.stretches;
        measuring_ = f.together;
        lastRaw_ = f.musicSeconds;
        sinceRaw_ = 0;
        boardSeconds_ = 0;
        settleUntil_ = SETTLE_SECONDS;
        stalled_ = false;
        lastRate_ = 0;
        return step;
    }
    boardSeconds_ += f.boardSongSeconds;
    // A sound card that tells its position once per block it mixes: between two blocks the music is
    // where the last one put it plus the time since, at the board's pace.
    if (f.musicSeconds != lastRaw_) {
        lastRaw_ = f.musicSeconds;
        sinceRaw_ = 0;
    } else {
        sinceRaw_ += f.boardSongSeconds;
    }
    const double music = lastRaw_ + sinceRaw_;
    const double clock = boardSeconds_ + f.boardOwedSeconds;  // where the board's clock is in the song
    // Until the music has really started (or a jump has reached the audio thread) its position says
    // nothing; then the two are paired where they stand, the player's offset being applied already.
    if (boardSeconds_ < settleUntil_) {
        musicStart_ = music - clock;
        smoothGap_ = 0;
        return step;
    }
    if (longFrame && !stalled_) ++figures_.frameStalls;
    stalled_ = longFrame || (stalled_ && std::abs(f.boardOwedSeconds) > CAUGHT_UP_SECONDS);

    const double played = music - musicStart_;
    const double gap = clock - played;                     // > 0: the music is behind the board's clock
    const double seen = std::abs(boardSeconds_ - played);  // what the player sees and hears apart
    figures_.longestSeconds = std::max(figures_.longestSeconds, boardSeconds_);
    if (std::abs(gap) > JUMP_SECONDS) {
        // The sound card skipped or stopped, or the frames stopped for longer than the board may move
        // in one: no nudge closes that in time.
        if (!stalled_) ++figures_.musicStalls;
        ++figures_.jumps;
        figures_.worstStallSeconds = std::max(figures_.worstStallSeconds, seen);
        step.jump = true;
        step.jumpTo = musicStart_ + clock;
        lastRaw_ = step.jumpTo;
        sinceRaw_ = 0;
        settleUntil_ = boardSeconds_ + SETTLE_SECONDS;
        stalled_ = false;
        return step;
    }
    if (stalled_) {
        figures_.worstStallSeconds = std::max(figures_.worstStallSeconds, seen);
    } else {
        if (seen > figures_.worstSeconds) {
            figures_.worstSeconds = seen;
            figures_.worstAt = boardSeconds_;
        }
        ++figures_.samples;
        ++figures_
              .histogram[std::min<size_t>(static_cast<size_t>(seen * 10000), figures_.histogram.size() - 1)];
    }

    // The integral learns the clock error from the gap over the frame's length on the board (it is a
    // smoothing of its own); the proportional nudge answers the smoothed gap.
    integral_ = std::clamp(integral_ + INTEGRAL * gap * f.boardSongSeconds, -MAX_NUDGE, MAX_NUDGE);
    smoothGap_ +=
        (gap - smoothGap_) * (1 - std::exp(-std::max(0.0, f.boardSongSeconds) / GAP_SMOOTHING_SECONDS));
    step.rateFactor = 1 + std::clamp(integral_ + PROPORTIONAL * smoothGap_, -MAX_NUDGE, MAX_NUDGE);
    if (!stalled_ && lastRate_ > 0)
        figures_.rateStepSquares += (step.rateFactor - lastRate_) * (step.rateFactor - lastRate_);
    lastRate_ = step.rateFactor;
    return step;
}

}  // namespace Vantu::Keyfall
