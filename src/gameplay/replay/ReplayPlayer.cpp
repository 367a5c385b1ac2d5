/*
 * Drives a prepared board from a replay's step list, one frame per Step call. Steps that take no
 * time (inputs, continues, the end) are consumed in a loop until a frame is due, so they take
 * effect before the frame that follows them. The tally writes into summary_ throughout and is
 * finished and released once, when the steps run out.
 */
#include "gameplay/replay/ReplayPlayer.h"

#include "platform/Random.h"
#include "platform/core/World.h"

namespace Vantu::Keyfall {

ReplayPlayer::ReplayPlayer(ReplayFrameHost& host, KeyfallGamePlay& engine, const Replay& replay,
                           double timeLimit)
    : host_(host),
      engine_(engine),
      replay_(replay),
      tally_(std::make_unique<RunTally>(engine, summary_, trace)),
      framesTotal_(replay.FrameCount()) {
    summary_.timeLimit = timeLimit;
}

ReplayPlayer::~ReplayPlayer() = default;

double ReplayPlayer::progress() const {
    if (ended_) return 1;
    return framesTotal_ ? static_cast<double>(framesPlayed_) / static_cast<double>(framesTotal_) : 0;
}

// Seeding waits for the first Step, so random draws made while the board was being prepared do not
// shift the run's own sequence.
void ReplayPlayer::Begin() {
    begun_ = true;
    Platform::Random::InitState(replay_.header.seed);
    start_ = host_.world().time().time;
}

bool ReplayPlayer::Step() {
    if (ended_) return false;
    if (!begun_) Begin();
    while (true) {
        // A Frames step is spent one frame per call: with a count of 3, three calls return here
        // before the next step is read.
        if (framesLeft_ > 0) {
            --framesLeft_;
            ++framesPlayed_;
            host_.StepFrame(frameSeconds_);
            return true;
        }
        if (next_ >= replay_.steps.size()) break;
        const ReplayStep& step = replay_.steps[next_++];
        switch (step.kind) {
            case ReplayStep::Kind::Frames:
                framesLeft_ = step.frames;
                frameSeconds_ = step.seconds;
                break;
            case ReplayStep::Kind::Input:
                host_.world().input().Push(step.input);
                break;
            case ReplayStep::Kind::Continue:
                ++summary_.continues;
                if (continueRun)
                    continueRun();
                else
                    engine_.ContinueGame(false);
                break;
            case ReplayStep::Kind::End:
                // The pass count reached ends a run as a loss would; every other end is what the
                // board came to by itself.
                if (replay_.endReason == "passes") {
                    engine_.ChangeStatusToGameOver();
                    engine_.ProcessGameOverEvent();
                }
                // Moving past the last step makes the next turn of the loop break out to the
                // common finish below.
                next_ = replay_.steps.size();
                break;
        }
    }
    ended_ = true;
    tally_->Finish(replay_.endReason, host_.world().time().time - start_);
    tally_.reset();
    return false;
}

RunSummary ReplayPlayer::Play() {
    while (Step()) {
    }
    return summary_;
}

}  // namespace Vantu::Keyfall
