#include "MusicFollower.h"

#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "platform/app/AppEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace MuvraApp {

using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

MusicFollower& MusicFollower::Attach(const BoardSceneRefs& board, Platform::AudioClipPtr clip) {
    auto& follower = board.root->AddComponent<MusicFollower>();
    follower.board_ = board;
    auto& audio = follower.world().Service<Platform::AudioSystem>();
    auto& source = board.root->AddChild("music").AddComponent<Platform::AudioSource>();
    source.SetClip(std::move(clip));
    source.SetVolume(0.7f);
    source.priority = 1;
    source.SetOutputAudioMixerGroup(&audio.MusicGroup());
    follower.music = &source;
    follower.pauseToken_ =
        follower.world().Service<Platform::AppEvents>().SubscribePause([&follower](bool paused) {
            // Going to the background: the music pauses and the run waits; coming back, a touch goes on.
            if (paused && follower.music->isPlaying()) {
                follower.music->Pause();
                follower.isBackgroundMusicPaused = true;
            }
            auto& engine = *follower.board_.gameplay;
            if (engine.currentState == GameState::Playing ||
                (!paused && engine.currentState == GameState::Paused))
                engine.OnApplicationPause(paused);
        });
    return follower;
}

void MusicFollower::OnDestroy() {
    world().Service<Platform::AppEvents>().UnsubscribePause(pauseToken_);
}

void MusicFollower::Stop() {
    music->Stop();
    isBackgroundMusicPaused = false;
}

void MusicFollower::Update() {
    auto& engine = *board_.gameplay;
    if (!music->clip()) return;
    const float rate = engine.currentRunSpeedMp3;
    const bool wanted = board_.noteField->gameMusicStarted;
    const bool playing = music->isPlaying();
    if (wanted && playing) {
        if (rate != currentSpeed) {
            currentSpeed = rate;
            music->SetPitch(rate);
            world().Service<Platform::AudioSystem>().GameMixer().SetFloat("bgPitch", 1.0f / rate);
        }
    } else if (wanted) {
        if (!isBackgroundMusicPaused) {
            // Ended before the pass did: again from the start; a finished pass waits for its first tile.
            if (!engine.isSessionFinished) {
                music->Stop();
                music->Play();
            }
        } else if (engine.currentState == GameState::Playing) {
            music->UnPause();
            isBackgroundMusicPaused = false;
        }
    } else if (playing) {
        if (engine.currentState == GameState::AutoPlay || engine.currentState == GameState::Initialized) {
            Stop();
        } else {
            music->Pause();
            isBackgroundMusicPaused = true;
        }
    }
}

}  // namespace MuvraApp
