#pragma once
// The song's music, every frame, as the game screen plays it: it starts with the first touched tile of
// a pass, follows the board's speed as its playback rate with "bgPitch" at 1 ÷ rate keeping the key,
// pauses during a loss and when the app goes to the background, and resumes when play does.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "scenes/BoardScene.h"

namespace Platform {
class AudioSource;
}

namespace MuvraApp {

class MusicFollower : public Platform::Behaviour {
public:
    // Adds the follower and its voice (in the music group) to the board's root.
    static MusicFollower& Attach(const BoardSceneRefs& board, Platform::AudioClipPtr clip);

    Platform::AudioSource* music = nullptr;
    bool isBackgroundMusicPaused = false;
    float currentSpeed = 1;

    void Stop();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    BoardSceneRefs board_;
    int pauseToken_ = 0;
};

}  // namespace MuvraApp
