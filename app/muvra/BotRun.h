#pragma once
// The song played by a simulated player (the simulator's run driver) on the board, with its music and
// score: a demo to watch in the window, and the headless demo's whole run.
#include <memory>

#include "content/tiles/SongTileData.h"
#include "gameplay/sim/RunSummary.h"
#include "gameplay/sim/RunTouchHost.h"
#include "platform/audio/AudioClip.h"

namespace MuvraApp {

class BotRun {
public:
    static Vantu::Keyfall::RunSummary Play(Vantu::Keyfall::RunTouchHost& host,
                                           const Vantu::Keyfall::SongTileData& tiles,
                                           Platform::AudioClipPtr music, double maxSeconds);
};

}  // namespace MuvraApp
