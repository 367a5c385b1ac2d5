#pragma once
// The bare board a replay is checked on in tests: the board scene in the check's World with the
// engine's run view, as the simulator's bare board runs.
#include <memory>

#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/replay/ReplayCheck.h"
#include "scenes/BoardRunView.h"
#include "scenes/BoardScene.h"

namespace MuvraTest {

inline Vantu::Keyfall::RunBoard RunBoardOf(const BoardSceneRefs& refs) {
    return {refs.gameplay, refs.noteField, refs.fieldCamera, refs.lineRoot, refs.noteStart};
}

inline Vantu::Keyfall::ReplayBoardBuilder BareReplayBoard() {
    return [](Platform::World& world, Vantu::Keyfall::KeyfallRunServices& services,
              Vantu::Keyfall::RunBoard& board) -> std::shared_ptr<void> {
        struct Built {
            BoardSceneRefs refs;
            std::unique_ptr<::BoardRunView> view;
        };
        auto built = std::make_shared<Built>();
        built->refs = BoardScene::Build(world);
        built->view = std::make_unique<::BoardRunView>(built->refs);
        built->refs.gameplay->services = &services;
        built->refs.gameplay->view = built->view.get();
        board = RunBoardOf(built->refs);
        return built;
    };
}

}  // namespace MuvraTest
