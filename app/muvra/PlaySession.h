#pragma once
// One tile document played on the board with its music, the way the game screen runs a song:
// the engine prepares the run, the start tile begins it, the music follows the board's speed with
// "bgPitch" keeping its key, and a lost run starts again after a moment.
#include <functional>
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
    // The player's side of a run: a heart spent before it (false: none to spend, the run waits), and the
    // result kept after it. Either may be empty.
    struct PlayerHooks {
        std::function<bool()> spendHeart;
        std::function<int()> secondsToNextHeart;
        std::function<void(const std::string& storeID, int score, int starSteps)> runEnded;
    };

    // Builds the board in `world` and prepares the first run. `autoPlay`: the song plays itself.
    static PlaySession& Start(Platform::World& world, Vantu::Keyfall::SongTileData tiles,
                              Platform::AudioClipPtr music, bool autoPlay, PlayerHooks player = {});

    BoardSceneRefs board;
    Platform::AudioSource* music = nullptr;
    Platform::Label* score = nullptr;
    MusicFollower* follower = nullptr;
    int runs = 0;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // A heart spent (when the player keeps them), then BeginRun; without one the run waits for it.
    void NewRun();
    void BeginRun();
    Platform::Routine C_AfterLoss();
    Platform::Routine C_WaitForHeart();

    Vantu::Keyfall::SongTileData tiles_;
    Vantu::Keyfall::SimRunServices services_;
    std::unique_ptr<BoardRunView> view_;
    PlayerHooks player_;
    bool autoPlay_ = false;
    bool restarting_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // gone with the session
};

}  // namespace MuvraApp
