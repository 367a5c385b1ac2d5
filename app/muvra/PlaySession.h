#pragma once
// One tile document played on the board with its music, the way the game screen runs a song:
// the engine prepares the run, the start tile begins it, the music follows the board's speed with
// "bgPitch" keeping its key, and a lost run starts again after a moment.
#include <memory>
#include <string>

#include "MusicFollower.h"
#include "content/tiles/SongTileData.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "scenes/BoardRunView.h"
#include "scenes/BoardScene.h"

namespace Platform {
class AudioSource;
class Label;
class World;
}  // namespace Platform

namespace MuvraApp {

class PlaySession : public Platform::Behaviour {
public:
    // Builds the board in `world` and prepares the first run. `autoPlay`: the song plays itself.
    static PlaySession& Start(Platform::World& world, Vantu::Keyfall::SongTileData tiles,
                              Platform::AudioClipPtr music, bool autoPlay);

    BoardSceneRefs board;
    Platform::AudioSource* music = nullptr;
    Platform::Label* score = nullptr;
    MusicFollower* follower = nullptr;
    int runs = 0;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void NewRun();
    Platform::Routine C_AfterLoss();

    Vantu::Keyfall::SongTileData tiles_;
    Vantu::Keyfall::SimRunServices services_;
    std::unique_ptr<BoardRunView> view_;
    bool autoPlay_ = false;
    bool restarting_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // gone with the session
};

}  // namespace MuvraApp
