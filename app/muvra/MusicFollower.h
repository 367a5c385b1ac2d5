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

    // How far the board and the music drift apart while they play together at one speed: the
    // board's travel over the speed (seconds of song) against the music's own position.
    struct Drift {
        double longestSeconds = 0;  // the longest stretch measured
        double finalSeconds = 0;    // board − music at the end of that stretch
        double worstSeconds = 0;    // largest |board − music| seen in any stretch
        int corrections = 0;        // times the music had to jump to where the board is
    };
    // The sound card's clock and the frame clock are two clocks, and a cheap or virtual device can run
    // a few percent off. Small gaps are closed by playing up to 5 % faster or slower (the key kept by
    // "bgPitch"); past MAX_DRIFT_SECONDS the music jumps to the board.
    static constexpr double MAX_DRIFT_SECONDS = 0.25;
    static constexpr double MAX_NUDGE = 0.05;
    const Drift& drift() const { return drift_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void MeasureDrift(bool together);

    BoardSceneRefs board_;
    int pauseToken_ = 0;
    Drift drift_;
    bool measuring_ = false;
    double musicStart_ = 0, boardSeconds_ = 0, lastMusic_ = 0, holdUntil_ = 0;
    float measuredSpeed_ = 0;
    float nudge_ = 1, appliedRate_ = 0;
};

}  // namespace MuvraApp
