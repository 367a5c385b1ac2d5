#pragma once
// Made before the run is prepared (the preparation's speed step is tallied too), it plays a replay's
// steps on a board prepared as the recorded one was: the randomness restarted from
// the replay's seed, each recorded input pushed into the World's input in its place, each frame stepped
// at its recorded length, the continues taken where they were, and the end made as it was. The
// engine's announcements are tallied as in the recorded run, so the two summaries compare.
//
// Step() plays one frame (or what is left of the replay's steps up to it), so a screen can play a
// replay at the pace it likes, pause it or run it twice as fast; Play() runs it all.
#include <functional>
#include <memory>

#include "gameplay/replay/ReplayFile.h"
#include "gameplay/sim/RunDriver.h"
#include "gameplay/sim/RunTally.h"

namespace Vantu::Keyfall {

class ReplayFrameHost {
public:
    virtual ~ReplayFrameHost() = default;
    virtual Platform::World& world() = 0;
    // One frame of the given length: input gathered, then the World's tick.
    virtual void StepFrame(double seconds) = 0;
};

class ReplayPlayer {
public:
    ReplayPlayer(ReplayFrameHost& host, KeyfallGamePlay& engine, const Replay& replay, double timeLimit);
    ~ReplayPlayer();

    // How a continue is taken (the game screen's own); empty: the engine's ContinueGame.
    std::function<void()> continueRun;
    // One JSON line per announcement, as the simulator's trace.
    RunTally::Trace trace;

    // Plays up to and including the next frame; false once the replay has ended.
    bool Step();
    // Plays to the end; the run's summary.
    RunSummary Play();
    bool ended() const { return ended_; }
    const RunSummary& summary() const { return summary_; }
    // The share of the replay's frames played so far, 0 to 1.
    double progress() const;

private:
    void Begin();
    ReplayFrameHost& host_;
    KeyfallGamePlay& engine_;
    const Replay& replay_;
    RunSummary summary_;
    std::unique_ptr<RunTally> tally_;
    size_t next_ = 0;          // the step to play next
    uint32_t framesLeft_ = 0;  // of the Frames step at next_ - 1
    double frameSeconds_ = 0;
    uint64_t framesPlayed_ = 0, framesTotal_ = 0;
    double start_ = 0;
    bool begun_ = false, ended_ = false;
};

}  // namespace Vantu::Keyfall
