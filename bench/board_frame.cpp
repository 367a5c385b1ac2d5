// One frame of a run on the board scene in auto play: touch reading, scrolling, misses, recycling and
// the tile that replaces each recycled one. The board's object count must not grow with the run.
#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessHost.h"
#include "gameplay/board/BoardRunView.h"
#include "gameplay/board/BoardScene.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "support/TileDocumentBuilder.h"

namespace {

size_t CountObjects(const Platform::GameObject& o) {
    size_t n = 1;
    for (auto& c : o.children()) n += CountObjects(*c);
    return n;
}

void BM_BoardFrameInAutoPlay(benchmark::State& state) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    Platform::Random::InitState(3);
    Platform::HeadlessHost host;
    BoardSceneRefs board = BoardScene::Build(host.world());
    BoardRunView view(board);
    Vantu::Keyfall::SimRunServices services;
    board.gameplay->view = &view;
    board.gameplay->services = &services;
    MuvraTest::TileDocumentBuilder song;
    for (int i = 0; i < 300; ++i) {
        if (i % 9 == 4)
            song.Long(192);
        else if (i % 13 == 6)
            song.Dual().Dual(), ++i;
        else
            song.Normal();
    }
    auto doc = song.Build();
    board.gameplay->SetLevelData(song.Level());
    board.gameplay->SetTilesData(&doc);
    host.Step();
    board.gameplay->Initialize();
    board.gameplay->PrepareNewGame();
    host.StepSeconds(0.6);
    board.noteField->PlayAutoGame();
    host.StepSeconds(10);  // pools and tweens warm
    size_t objectsBefore = CountObjects(*board.root);
    for (auto _ : state) host.Step();
    state.counters["objects_before"] = static_cast<double>(objectsBefore);
    state.counters["objects_after"] = static_cast<double>(CountObjects(*board.root));
    state.counters["tiles_on_board"] = board.noteField->GetCountNoteActive();
    state.counters["tiles_played"] = board.gameplay->numTileGenerated;
}
BENCHMARK(BM_BoardFrameInAutoPlay)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
BENCHMARK_MAIN();
