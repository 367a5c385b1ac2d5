/*
 * Builds a bare board in the host's world, gives it a view, services, score and optional music,
 * and lets a simulated player perform the song once. The level is put together from the tile
 * document, then RunDriver steps the host until the run ends and returns its summary.
 */
#include "BotRun.h"

#include "MusicFollower.h"
#include "ScoreLabel.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/sim/RunDriver.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "scenes/BoardRunView.h"
#include "scenes/BoardScene.h"

namespace MuvraApp {
namespace {

// What the run's board keeps for as long as it lives: the engine's view and services.
class BotBoard : public Platform::Behaviour {
public:
    // The game play holds plain pointers to both members, so they must live as long as the board.
    std::unique_ptr<BoardRunView> view;
    Vantu::Keyfall::SimRunServices services;
};

}  // namespace

Vantu::Keyfall::RunSummary BotRun::Play(Vantu::Keyfall::RunTouchHost& host,
                                        const Vantu::Keyfall::SongTileData& tiles,
                                        Platform::AudioClipPtr music, double maxSeconds) {
    using namespace Vantu::Keyfall;
    BoardSceneRefs refs = BoardScene::Build(host.world());
    // Attached to the board's root and not kept on the stack, so the view and services outlast
    // this call together with the board.
    auto& keep = refs.root->AddComponent<BotBoard>();
    refs.gameplay->services = &keep.services;
    keep.view = std::make_unique<BoardRunView>(refs);
    BoardRunView& view = *keep.view;
    refs.gameplay->view = &view;
    // A null clip is allowed: the run is then played without a music follower.
    if (music) MusicFollower::Attach(refs, std::move(music));

    ScoreLabel::Build(refs, view);

    LevelDataModel level;
    level.songData = tiles.songDataModel;
    level.denominator = tiles.denominator;
    level.BPM = tiles.BPM;
    level.tickPerQuarterNote = tiles.tickPerQuarterNote;
    RunOptions options;
    options.passes = 1;
    options.maxSeconds = maxSeconds;
    RunDriver driver(host, {refs.gameplay, refs.noteField, refs.fieldCamera, refs.lineRoot, refs.noteStart},
                     options);
    return driver.Run(level, tiles);
}

}  // namespace MuvraApp
