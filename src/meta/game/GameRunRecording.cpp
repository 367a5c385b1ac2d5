/*
 * Records one run as a replay and tallies it alongside. The calls go in order: construction seeds
 * the randomness, Prepared attaches the recorder to the input, and Finish returns the bytes. Calls
 * outside that order change nothing.
 */
#include "meta/game/GameRunRecording.h"

#include <utility>

#include "gameplay/engine/KeyfallGamePlay.h"
#include "platform/Json.h"
#include "platform/Random.h"
#include "platform/core/World.h"

namespace Vantu::Keyfall {

GameRunRecording::GameRunRecording(Platform::World& world, KeyfallGamePlay& engine,
                                   const ReplayHeader& header, double timeLimit)
    : world_(world),
      recorder_(header, RESERVED_BYTES),
      tally_(std::make_unique<RunTally>(engine, summary_, noTrace_)) {
    summary_.timeLimit = timeLimit;
    Platform::Random::InitState(header.seed);
}

GameRunRecording::~GameRunRecording() = default;

void GameRunRecording::Recorder::FrameBegun(double seconds) {
    // The exchange returns the old flag, so only the first frame reseeds, before the base class
    // handles it.
    if (!std::exchange(begun_, true)) Platform::Random::InitState(header().seed);
    ReplayRecorder::FrameBegun(seconds);
}

void GameRunRecording::Prepared() {
    if (prepared_ || finished_) return;
    prepared_ = true;
    recorder_.Attach(world_.input());
    start_ = world_.time().time;
}

void GameRunRecording::Continued() {
    if (prepared_ && !finished_) {
        recorder_.Continued();
        ++summary_.continues;
    }
}

std::string GameRunRecording::Finish(const std::string& endReason) {
    if (!prepared_ || finished_) return "";
    finished_ = true;
    recorder_.Detach();
    // The tally is finished before the summary it was given is written out as JSON; its time
    // counts from Prepared.
    tally_->Finish(endReason, world_.time().time - start_);
    tally_.reset();
    return recorder_.Finish(endReason, Platform::Json::Dump(summary_.ToJson()));
}

}  // namespace Vantu::Keyfall
