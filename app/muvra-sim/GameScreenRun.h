#pragma once
// The game screen opened headless for one song, as `muvra-sim run` opens it: the message bus running,
// the screen built with the run's services, the document handed in as a built-in song with no music,
// and frames stepped until the screen has prepared the run. What a replay of a simulator's run plays
// on, so that it is prepared exactly as the recorded one was.
#include <functional>
#include <string>

#include "backends/headless/HeadlessHost.h"
#include "content/tiles/SongTileData.h"
#include "gameplay/sim/RunDriver.h"
#include "gameplay/sim/SimRunServices.h"

namespace Vantu::Keyfall {
class MainGameSceneController;
}

namespace MuvraSim {

struct GameScreenRun {
    Vantu::Keyfall::MainGameSceneController* game = nullptr;
    // The board's pieces the run is played on (empty until prepared).
    Vantu::Keyfall::RunBoard board;
};

// `document` and `services` must outlive the screen. `step` plays one frame. `opened` is called once the
// screen is built and before it prepares the run, so that whoever tallies the run hears the whole
// preparation (its first speed step). False with a reason.
bool OpenGameScreen(Platform::HeadlessHost& host, const Vantu::Keyfall::SongTileData& document,
                    Vantu::Keyfall::SimRunServices& services, const std::function<void()>& step,
                    GameScreenRun& out, std::string* error,
                    const std::function<void(Vantu::Keyfall::MainGameSceneController&)>& opened = {});

}  // namespace MuvraSim
