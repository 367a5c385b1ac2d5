#pragma once
// A run of a song recorded on the bare board, as the simulator plays it: the board scene in a headless
// World of the given screen, a simulated player, the replay written as the run goes.
#include <string>

#include "backends/headless/HeadlessHost.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "gameplay/board/BoardRunView.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/replay/ReplayCheck.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/sim/RunDriver.h"
#include "gameplay/sim/SimRunServices.h"
#include "support/HeadlessRunHost.h"
#include "support/ReplayBoard.h"

namespace MuvraTest {

struct RecordedRun {
    std::string error;
    std::string replay;  // the file's bytes
    Vantu::Keyfall::RunSummary summary;
};

// `document`: the tile document's bytes; `record`: the catalogue's record it is played with (null:
// the document's own).
inline RecordedRun RecordRun(const std::string& document, const Vantu::Keyfall::SongDataModel* record,
                             const char* bot, int width, int height, uint64_t seed = 5, int passes = 3) {
    using namespace Vantu::Keyfall;
    RecordedRun out;
    auto asRead = SaveBinarySongDataSystem::ParseDocument(document, &out.error);
    if (!asRead) return out;
    SongTileData tiles = *asRead;
    if (record) tiles.songDataModel = *record;
    RunOptions options;
    options.bot = *SimBot::Parse(bot);
    options.passes = passes;
    ReplayCheck::RunShape shape;
    shape.screenWidth = width;
    shape.screenHeight = height;
    shape.seed = seed;
    shape.player = options.bot.Name();

    Counter::Clear();
    Platform::HeadlessHost host(width, height, 60, seed);
    BoardSceneRefs refs = BoardScene::Build(host.world());
    ::BoardRunView view(refs);
    SimRunServices services;
    refs.gameplay->services = &services;
    refs.gameplay->view = &view;
    HeadlessRunHost adapter(host);
    ReplayRecorder recorder(ReplayCheck::HeaderFor(*asRead, tiles.songDataModel, options, shape));
    RunDriver driver(adapter, RunBoardOf(refs), options);
    driver.recorder = &recorder;
    out.summary = driver.Run(ReplayCheck::LevelOf(tiles), tiles);
    out.replay = recorder.bytes();
    return out;
}

}  // namespace MuvraTest
