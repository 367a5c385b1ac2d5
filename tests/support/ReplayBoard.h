#pragma once
// The bare board a replay is checked on in tests: the game's own (gameplay/replay/BareBoard.h), so
// that the tests check runs on the board the cloud service checks them on.
#include "gameplay/replay/BareBoard.h"

namespace MuvraTest {

using Vantu::Keyfall::BareReplayBoard;
using Vantu::Keyfall::RunBoardOf;

}  // namespace MuvraTest
