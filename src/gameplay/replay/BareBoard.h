#pragma once
// The bare board a replay is checked on: the run's board in the check's World with the engine's run
// view, as the simulator's bare board runs. The cloud service checks posted runs on it and the tests
// check recorded ones: both must build the very board the run was recorded on.
#include "gameplay/board/BoardScene.h"
#include "gameplay/replay/ReplayCheck.h"

namespace Vantu::Keyfall {

RunBoard RunBoardOf(const BoardSceneRefs& refs);
ReplayBoardBuilder BareReplayBoard();

}  // namespace Vantu::Keyfall
