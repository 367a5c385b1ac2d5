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

void MusicDrift::Forget() {
    measuring_ = false;
    integral_ = 0;
}

MusicDrift::Step MusicDrift::Update(bool together, double boardSongSeconds, double musicSeconds) {
    Step step;
    step.rateFactor = 1 + integral_;
    // A new stretch begins whenever the two stop moving together, or the music went back (it was
    // started again from its beginning): from there the board and the music count from where they are.
    if (!together || !measuring_ || musicSeconds < lastRaw_ - 0.5) {
        measuring_ = together;
        lastRaw_ = musicSeconds;
        sinceRaw_ = 0;
        boardSeconds_ = 0;
        settleUntil_ = SETTLE_SECONDS;
        return step;
    }
    boardSeconds_ += boardSongSeconds;
    // The sound card tells its position once per block it mixes: between two blocks the music is where
    // the last one put it plus the time since, at the board's pace.
    if (musicSeconds != lastRaw_) {
        lastRaw_ = musicSeconds;
        sinceRaw_ = 0;
    } else {
        sinceRaw_ += boardSongSeconds;
    }
    const double music = lastRaw_ + sinceRaw_;
    // Until the music has really started (or a jump has reached the audio thread) its position says
    // nothing; then the two are paired where they stand, the player's offset being applied already.
    if (boardSeconds_ < settleUntil_) {
        musicStart_ = music - boardSeconds_;
        return step;
    }
    musicSeconds = music;
    const double gap = boardSeconds_ - (musicSeconds - musicStart_);  // > 0: the music is behind
    const double size = std::abs(gap);
    figures_.worstSeconds = std::max(figures_.worstSeconds, size);
    figures_.longestSeconds = std::max(figures_.longestSeconds, boardSeconds_);
    ++figures_.samples;
    ++figures_.histogram[std::min<size_t>(static_cast<size_t>(size * 10000), figures_.histogram.size() - 1)];

    if (size > STALL_SECONDS) {
        ++figures_.jumps;
        step.jump = true;
        step.jumpTo = musicStart_ + boardSeconds_;
        lastRaw_ = step.jumpTo;
        sinceRaw_ = 0;
        settleUntil_ = boardSeconds_ + SETTLE_SECONDS;
        return step;
    }
    // The integral learns the clock error from the gap over the frame's length on the board.
    integral_ = std::clamp(integral_ + INTEGRAL * gap * boardSongSeconds, -MAX_NUDGE, MAX_NUDGE);
    step.rateFactor = 1 + std::clamp(integral_ + PROPORTIONAL * gap, -MAX_NUDGE, MAX_NUDGE);
    return step;
}

}  // namespace Vantu::Keyfall
