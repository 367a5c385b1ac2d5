// One frame of the board mid-run: the frame's logic and a software render at 540 × 960.
#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessAudio.h"
#include "backends/headless/HeadlessHost.h"
#include "backends/sdl/render/Offscreen.h"
#include "content/tiles/SongTileData.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/Log.h"
#include "scenes/BoardScene.h"

namespace {

using namespace Platform;

Vantu::Keyfall::SongTileData Song() {
    Vantu::Keyfall::SongTileData doc;
    doc.songDataModel.storeID = doc.songDataModel.name = "bench";
    doc.songDataModel.version = 1;
    doc.songDataModel.tickPerTile = 96;
    doc.songDataModel.speedModifier = 1;
    doc.songDataModel.speedTable = {1.0f, 1.2f, 1.3f, 1.4f, 1.5f};
    doc.BPM = 120;
    doc.tickPerQuarterNote = 96;
    doc.denominator = 2;
    for (int i = 0; i < 2000; ++i) {
        Vantu::Keyfall::TileData t;
        bool isLong = i % 9 == 4;
        t.type = isLong ? Vantu::Keyfall::TileType::LongNote : Vantu::Keyfall::TileType::Normal;
        t.duration = isLong ? 1.0f : 0.5f;
        t.durationInTicks = isLong ? 192 : 96;
        t.startTime = i * 0.5f;
        t.index = i;
        doc.titledata.push_back(t);
    }
    return doc;
}

void BM_BoardFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    HeadlessHost host(540, 960);
    HeadlessAudio::Install(host.world());
    Counter::Clear();
    BoardSceneRefs board = BoardScene::Build(host.world());
    host.Step();
    Vantu::Keyfall::SongTileData doc = Song();
    Vantu::Keyfall::SimRunServices services;
    auto& engine = *board.gameplay;
    engine.services = &services;
    engine.Initialize();
    Vantu::Keyfall::LevelDataModel level;
    level.songData = doc.songDataModel;
    level.denominator = doc.denominator;
    engine.SetLevelData(level);
    engine.SetTilesData(&doc);
    engine.PrepareNewGame();
    board.noteField->gameStarted = true;
    host.StepSeconds(0.7);
    board.noteField->PlayAutoGame();
    host.StepSeconds(5);  // mid-run, looks and text painted
    Offscreen screen(540, 960);
    screen.Render(host.world());
    const int part = static_cast<int>(state.range(0));  // 0: the whole frame, 1: logic only, 2: drawing only
    for (auto _ : state) {
        if (part != 2) host.StepFrame(1.0 / 60);
        if (part != 1) screen.Render(host.world());
        benchmark::DoNotOptimize(screen.Pixel(270, 480));
    }
    state.counters["items"] = screen.renderer().itemsLastFrame();
    state.counters["runState"] = static_cast<double>(engine.currentState);
    state.counters["tilesOnBoard"] = board.noteField->GetCountNoteActive();
}
BENCHMARK(BM_BoardFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
