// The per-frame work of a run in play: the note field's touch reading and scrolling (with misses,
// recycling and the engine placing the next tile), on a full board with a touch every few frames.
// Heap allocations inside that work are counted once the pools are warm.
#include <benchmark/benchmark.h>

#include <chrono>

#include "backends/headless/HeadlessHost.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteSimple.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "scenes/BoardScene.h"
#include "support/AllocationCounter.h"
#include "support/TileDocumentBuilder.h"


namespace {

using namespace Vantu::Keyfall;

struct Run {
    Platform::HeadlessHost host{1080, 1920, 60, 5};
    BoardSceneRefs refs = BoardScene::Build(host.world());
    SimRunServices services;
    SongTileData doc;
    int finger = 1;

    Run() {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        // 480 BPM: eight tiles a second, a touch every seven or eight frames at 60 frames a second.
        MuvraTest::TileDocumentBuilder b("bench", 1);
        b.Timing(480, 96, 2);
        for (int i = 0; i < 300; ++i) (i % 10 == 4) ? (b.Dual().Dual(), ++i) : (b.Normal(), 0);
        doc = b.Build();
        refs.gameplay->services = &services;
        host.Step();
        refs.gameplay->Initialize();
        refs.gameplay->SetLevelData(b.Level());
        refs.gameplay->SetTilesData(&doc);
        refs.gameplay->PrepareNewGame();
        refs.noteField->gameStarted = true;
        host.StepSeconds(0.6);
        refs.gameplay->StartGame();
        host.StepSeconds(0.2);
        // From here the benchmark makes the engine's two per-frame calls itself.
        refs.gameplay->SetEnabled(false);
    }

    // Touches the lowest touchable tiles whose bottom edge is about to reach the bottom line.
    void Touch() {
        InGameUIController& field = *refs.noteField;
        const float bottom = field.GetBottomPosition().y;
        const float lead = refs.gameplay->currentRunSpeed / 60.0f * 1.25f + 1;
        for (NoteSimple* n : field.listNoteActive) {
            if (n->GetFinish() || !n->IsClickable()) continue;
            Platform::Vector3 p = n->transform().position();
            if (p.y > bottom + lead) break;
            Platform::Vector3 s =
                refs.fieldCamera->WorldToScreenPoint({p.x + 136, std::max(p.y, bottom + 0.5f), 0});
            host.Press({s.x, s.y}, finger);
            host.Release(finger);
            finger = finger % 9 + 1;
        }
    }

    uint64_t allocations = 0;  // made inside the counted work

    // One frame; returns the seconds of the engine's per-frame work.
    double Frame(bool count) {
        Touch();
        Platform::World& w = host.world();
        w.MakeCurrent();
        w.input().BeginFrame();
        KeyfallGamePlay& g = *refs.gameplay;
        MuvraTest::AllocationScope scope;
        auto t0 = std::chrono::steady_clock::now();
        refs.noteField->OnProcessInputControl();
        if (g.currentState == KeyfallGamePlay::GameState::Playing)
            refs.noteField->ProcessUpdate(g.currentRunSpeed);
        auto t1 = std::chrono::steady_clock::now();
        if (count) allocations += scope.count();
        w.Tick(1.0 / 60);
        return std::chrono::duration<double>(t1 - t0).count();
    }
};

void BM_RunFrame(benchmark::State& state) {
    Run run;
    for (int i = 0; i < 1200; ++i) run.Frame(false);  // pools warm, every kind of step seen once
    run.allocations = 0;
    const int consumedBefore = run.refs.gameplay->numTileConsumed;
    for (auto _ : state) state.SetIterationTime(run.Frame(true));
    if (run.refs.gameplay->currentState != KeyfallGamePlay::GameState::Playing)
        state.SkipWithError("the run was lost during the benchmark");
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(run.allocations), benchmark::Counter::kAvgIterations);
    state.counters["touches/frame"] =
        benchmark::Counter(static_cast<double>(run.refs.gameplay->numTileConsumed - consumedBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["tiles"] = static_cast<double>(run.refs.noteField->listNoteActive.size());
}
BENCHMARK(BM_RunFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
