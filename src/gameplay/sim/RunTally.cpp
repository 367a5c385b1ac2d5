/*
 * Fills a run's summary from the engine's events while the run lasts and completes it from the
 * engine's own counts at the end. The constructor subscribes handlers that record star steps,
 * speed steps, gifts and grades as they come and pass all but the grades on as trace lines; Finish
 * then copies the totals. Summary and trace are held by reference, so both must outlive the tally.
 * The engine may go first: its OnDestroyed event sets engineGone_, and from then on neither Finish
 * nor the destructor touches it.
 */
#include "gameplay/sim/RunTally.h"

#include "gameplay/engine/Counter.h"

namespace Vantu::Keyfall {

using GameState = KeyfallGamePlay::GameState;

const char* RunTally::StateName(GameState state) {
    switch (state) {
        case GameState::Invalid:
            return "Invalid";
        case GameState::Initialized:
            return "Initialized";
        case GameState::Playing:
            return "Playing";
        case GameState::Paused:
            return "Paused";
        case GameState::GameOver:
            return "GameOver";
        case GameState::Continue:
            return "Continue";
        case GameState::AutoPlay:
            return "AutoPlay";
        case GameState::Resting:
            return "Resting";
        case GameState::Waiting:
            return "Waiting";
    }
    // Reached only by a value outside the listed states; with no default in the switch, a compiler
    // can warn when a new state is left out.
    return "Invalid";
}

// The handlers capture this, so they must be removed before the tally goes. Because trace_ refers
// to the caller's function object, a temporary must not be passed, and a function assigned to that
// object later is picked up by the next Emit.
RunTally::RunTally(KeyfallGamePlay& g, RunSummary& summary, const Trace& trace)
    : engine_(g), summary_(summary), trace_(trace) {
    tokens_[0] = g.OnTilePlaced.Add([this](const KeyfallGamePlay::TilePlacement& t) {
        Emit({{"tile", t.tile},
              {"index", t.index},
              {"column", t.column},
              {"y", t.y},
              {"height", t.height},
              {"score", t.score},
              {"type", static_cast<int>(t.type)},
              {"subType", static_cast<int>(t.subType)},
              {"diamond", t.diamond}});
    });
    tokens_[1] = g.OnStarStep.Add([this](int step, int consumed) {
        summary_.starAt.push_back(consumed);
        Emit({{"event", "star"}, {"step", step}, {"consumed", consumed}});
    });
    tokens_[2] = g.OnSpeedStep.Add([this](int consumed, float target, float mp3) {
        summary_.speeds.push_back({consumed, target, mp3});
        Emit({{"event", "speed"},
              {"consumed", consumed},
              {"targetSpeed", target},
              {"currentRunSpeedMp3", mp3}});
    });
    // The line names the tile one below the announced number: generated = 12 is written as tile
    // 11.
    tokens_[3] = g.OnGiftPlaced.Add([this](int generated, Platform::Vector3 pos, int column) {
        ++summary_.giftsPlaced;
        Emit({{"event", "gift"}, {"tile", generated - 1}, {"column", column}, {"y", pos.y}});
    });
    // A grade outside 0 to 3 is dropped, since the value indexes an array of four.
    tokens_[4] = g.OnTimingJudged.Add([this](TimingGrade grade) {
        int i = static_cast<int>(grade);
        if (i >= 0 && i < 4) ++summary_.grades[static_cast<size_t>(i)];
    });
    // onLoss is looked up at each loss, so it can be set after construction; while it is empty the
    // reason is "miss".
    gameOverToken_ = g.OnGameOver.Add([this] {
        const std::string reason = onLoss ? onLoss() : std::string("miss");
        Emit({{"event", "loss"},
              {"reason", reason},
              {"consumed", engine_.numTileConsumed},
              {"continues", engine_.numContinue}});
    });
    destroyedToken_ = g.OnDestroyed.Add([this] { engineGone_ = true; });
}

// Each token goes back to the event that issued it, so a subscription added to the constructor
// needs its matching Remove here.
RunTally::~RunTally() {
    if (engineGone_) return;
    engine_.OnDestroyed.Remove(destroyedToken_);
    engine_.OnTilePlaced.Remove(tokens_[0]);
    engine_.OnStarStep.Remove(tokens_[1]);
    engine_.OnSpeedStep.Remove(tokens_[2]);
    engine_.OnGiftPlaced.Remove(tokens_[3]);
    engine_.OnTimingJudged.Remove(tokens_[4]);
    engine_.OnGameOver.Remove(gameOverToken_);
}

// With the engine gone, only the reason and the time are written; the steps, gifts and grades
// gathered so far stay, and the engine's totals keep their earlier values.
void RunTally::Finish(std::string endReason, double simSeconds) {
    if (engineGone_) {
        summary_.endReason = std::move(endReason);
        summary_.simSeconds = simSeconds;
        return;
    }
    const KeyfallGamePlay& g = engine_;
    summary_.state = StateName(g.currentState);
    summary_.endReason = std::move(endReason);
    const Counter::Tallies& tallies = Counter::Of(engine_.world());
    summary_.score = tallies.GetQuantity(Counter::KeyScore);
    summary_.starSteps = tallies.GetQuantity(Counter::KeyStar);
    summary_.smallTiles = tallies.GetQuantity(Counter::KeySmallTile);
    summary_.bigTiles = tallies.GetQuantity(Counter::KeyBigTile);
    summary_.gifts = tallies.GetQuantity(Counter::KeyGift);
    summary_.tilesConsumed = g.numTileConsumed;
    summary_.tilesGenerated = g.numTileGenerated;
    summary_.diamondTiles = g.diamondDropped;
    summary_.starRecords = g.starRecords;
    summary_.simSeconds = simSeconds;
}

}  // namespace Vantu::Keyfall
