/*
 * Builds the scene in the caller's World, points its engine at the given services and a fresh run
 * view, and hands the scene's references back as the run's board.
 */
#include "gameplay/replay/BareBoard.h"

#include <memory>

#include "gameplay/board/BoardRunView.h"
#include "gameplay/engine/KeyfallGamePlay.h"

namespace Vantu::Keyfall {

RunBoard RunBoardOf(const BoardSceneRefs& refs) {
    return {refs.gameplay, refs.noteField, refs.fieldCamera, refs.lineRoot, refs.noteStart};
}

ReplayBoardBuilder BareReplayBoard() {
    return
        [](Platform::World& world, KeyfallRunServices& services, RunBoard& board) -> std::shared_ptr<void> {
            struct Built {
                BoardSceneRefs refs;
                std::unique_ptr<::BoardRunView> view;
            };
            // The engine gets only a raw pointer to the view, so the caller must hold the returned
            // pointer until the run ends.
            auto built = std::make_shared<Built>();
            built->refs = BoardScene::Build(world);
            built->view = std::make_unique<::BoardRunView>(built->refs);
            built->refs.gameplay->services = &services;
            built->refs.gameplay->view = built->view.get();
            board = RunBoardOf(built->refs);
            return built;
        };
}

}  // namespace Vantu::Keyfall
