// One frame of the board in the middle of a run of a real song, as the phone shows it: the player's
// touches judged and graded, the score labels and the grade picture changing, a long tile held, the
// bubble and snow particles flying, the progress bar filling, the board sped up past the first crown.
// Timed: the frame's logic (input gathered, World::Tick) and its software render. The whole frame
// at 540 × 960 should stay under 4 ms; span 1 is the logic alone, span 2 the drawing alone (of the
// same frame, again and again); 1080 is the whole frame at 1080 × 1920. screen 1: the same on the whole
// game screen (its canvas over the board, the music following it).
#include <benchmark/benchmark.h>

#include <chrono>

#include "PlayedRun.h"
#include "backends/sdl/render/Offscreen.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_BoardFrame(benchmark::State& state) {
    const int span = static_cast<int>(state.range(0));  // 0: the whole frame, 1: logic only, 2: drawing only
    const int width = static_cast<int>(state.range(1));
    const int height = width * 16 / 9;
    const bool onGameScreen = state.range(2) != 0;
    MuvraBench::PlayedRun run(width, height, onGameScreen);
    if (!run.ok()) return state.SkipWithError(run.error.c_str());
    if (!run.PlayToMidRun())
        return state.SkipWithError("the run did not reach its first crown with a long tile held");
    Platform::Offscreen screen(width, height);
    screen.Render(run.world());

    const int touchesBefore = run.touches;
    double items = 0, held = 0, particles = 0;
    for (auto _ : state) {
        if (span != 2) run.Touch();
        const auto t0 = Clock::now();
        if (span != 2) run.Step();
        if (span != 1) screen.Render(run.world());
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        items += screen.renderer().itemsLastFrame();
        held += run.IsHoldingALongTile();
        particles += run.LiveParticles();
    }
    benchmark::DoNotOptimize(screen.Pixel(width / 2, height / 2));
    if (span != 2 && run.engine().currentState != MuvraBench::PlayedRun::GameState::Playing)
        return state.SkipWithError("the run was lost during the benchmark");
    using benchmark::Counter;
    const double frames = static_cast<double>(state.iterations());
    if (span != 1) state.counters["items/frame"] = items / frames;
    state.counters["touches/frame"] = (run.touches - touchesBefore) / frames;
    state.counters["heldLong%"] = 100 * held / frames;
    state.counters["particles"] = particles / frames;
    state.counters["starSteps"] = run.engine().currentNumStar;
}
BENCHMARK(BM_BoardFrame)
    ->ArgNames({"span", "width", "screen"})
    ->Args({0, 540, 0})
    ->Args({1, 540, 0})
    ->Args({2, 540, 0})
    ->Args({0, 1080, 0})
    ->Args({0, 540, 1})
    ->Args({1, 540, 1})
    ->Args({2, 540, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
