#pragma once
// The replay of a run played on the game screen. Made just before the screen prepares the run: the
// randomness restarts from the recording's own seed, so the start tile's column and the first rows are
// drawn as a replay's preparation draws them (on this screen or on a bare board), and the run's tally
// follows the engine from the preparation's speed step on. Once the run is prepared the randomness
// restarts again from the seed and the recorder takes the World's input, as a replay's player does
// when it plays its first frame. The screen tells it of each continue taken and of the end.
#include <memory>
#include <string>

#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/sim/RunSummary.h"
#include "gameplay/sim/RunTally.h"

namespace Platform {
class World;
}

namespace Vantu::Keyfall {

class KeyfallGamePlay;

class GameRunRecording {
public:
    // A minute or so of a person's play; a longer run grows the buffer now and then.
    static constexpr size_t RESERVED_BYTES = 8 * 1024;
    // `timeLimit`: the seconds the header's passes and continues allow (RunDriver::TimeLimit).
    GameRunRecording(Platform::World& world, KeyfallGamePlay& engine, const ReplayHeader& header,
                     double timeLimit);
    ~GameRunRecording();
    GameRunRecording(const GameRunRecording&) = delete;
    GameRunRecording& operator=(const GameRunRecording&) = delete;

    // The run is prepared: from here every frame and every input is the replay's.
    void Prepared();
    void Continued();
    // The run has ended as the board ended it: the replay's whole bytes ("" when it was never started).
    std::string Finish(const std::string& endReason = "miss");
    const RunSummary& summary() const { return summary_; }
    bool finished() const { return finished_; }

private:
    Platform::World& world_;
    // The randomness restarts from the seed as the first recorded frame begins, where a replay's player
    // restarts it before it plays its first frame.
    class Recorder : public ReplayRecorder {
    public:
        using ReplayRecorder::ReplayRecorder;
        void FrameBegun(double seconds) override;

    private:
        bool begun_ = false;
    };
    Recorder recorder_;
    RunSummary summary_;
    RunTally::Trace noTrace_;
    std::unique_ptr<RunTally> tally_;
    double start_ = 0;
    bool prepared_ = false, finished_ = false;
};

}  // namespace Vantu::Keyfall
