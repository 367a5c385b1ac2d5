#pragma once
// The tallies of one run as the engine announces them (tiles placed, star and speed steps, gifts,
// timing grades, losses), summed up when the run ends. The simulated player and a replay both keep
// their run's summary with it, so the two count alike.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/sim/RunSummary.h"
#include "platform/Json.h"

namespace Vantu::Keyfall {

class RunTally {
public:
    using Trace = std::function<void(const Platform::Json::Value&)>;
    // Listens to `engine` until destroyed; every announcement goes to `trace` as one JSON line.
    RunTally(KeyfallGamePlay& engine, RunSummary& summary, const Trace& trace);
    ~RunTally();
    RunTally(const RunTally&) = delete;
    RunTally& operator=(const RunTally&) = delete;

    // Called at each loss, before its trace line; returns the loss's reason for the line.
    std::function<std::string()> onLoss;

    // The engine's counts at the end of the run, with its reason and the simulated seconds it took.
    void Finish(std::string endReason, double simSeconds);

    static const char* StateName(KeyfallGamePlay::GameState state);

private:
    void Emit(Platform::Json::Value line) const {
        if (trace_) trace_(line);
    }
    KeyfallGamePlay& engine_;
    RunSummary& summary_;
    const Trace& trace_;
    int tokens_[5] = {};
    int gameOverToken_ = 0, destroyedToken_ = 0;
    // The engine may go first (a screen closed with its run's recording still held): then nothing of
    // it is read or let go of again.
    bool engineGone_ = false;
};

}  // namespace Vantu::Keyfall
