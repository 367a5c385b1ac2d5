// The whole frame of a run in play, without drawing: input gathered and World::Tick, which runs the
// engine and the note field (touch reading, judging, the miss check, scrolling, recycling, the next
// tile placed), routines, tweens, animators and particles; on a real song in the middle of a run, with
// every touch judged and long tiles held. A perfect player never misses, so the miss check runs every
// frame and never finds one. Timed, and heap allocations counted, over exactly that span (the player's
// touches are scripted before it), once the pools are warm; on the board alone and on the whole game
// screen (its canvas and panels, and the music kept on the board every frame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "PlayedRun.h"
#include "support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_RunFrame(benchmark::State& state) {
    const bool onGameScreen = state.range(0) != 0;
    MuvraBench::PlayedRun run(1080, 1920, onGameScreen);
    if (!run.ok()) return state.SkipWithError(run.error.c_str());
    if (!run.PlayToMidRun())
        return state.SkipWithError("the run did not reach its first crown with a long tile held");
    const int touchesBefore = run.touches;
    uint64_t allocations = 0;
    double held = 0;
    for (auto _ : state) {
        run.Touch();
        MuvraTest::AllocationScope scope;
        const auto t0 = Clock::now();
        run.Step();
        const auto t1 = Clock::now();
        allocations += scope.count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        held += run.IsHoldingALongTile();
    }
    if (run.engine().currentState != MuvraBench::PlayedRun::GameState::Playing)
        return state.SkipWithError("the run was lost during the benchmark");
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["touches/frame"] = (run.touches - touchesBefore) / frames;
    state.counters["heldLong%"] = 100 * held / frames;
    state.counters["tiles"] = static_cast<double>(run.field().listNoteActive.size());
    state.counters["starSteps"] = run.engine().currentNumStar;
    if (onGameScreen) state.counters["musicPlaying"] = run.music() && run.music()->isPlaying();
}
// screen 0: the board scene alone; 1: the whole game screen around it, its music following the board.
BENCHMARK(BM_RunFrame)
    ->ArgName("screen")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
