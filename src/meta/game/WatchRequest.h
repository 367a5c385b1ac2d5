#pragma once
// What the game screen is opened with to play a replay with no player: the replay's input plays the
// song on the board as the run was played; nothing is recorded, paid or taken, and at the replay's
// end the screen goes back to where it was opened from.
#include <functional>
#include <memory>

#include "gameplay/replay/ReplayFile.h"

namespace Vantu::Keyfall {

struct WatchRequest {
    std::shared_ptr<const Replay> replay;
    // Steps the World one frame of the given length: the replay's frames are played at their own
    // lengths, so that the board comes to what it came to in the run (the headless host's step).
    std::function<void(double seconds)> stepFrame;
    // Where the screen goes once the replay has ended; empty: the landing screen.
    std::function<void()> onEnded;
};

}  // namespace Vantu::Keyfall
