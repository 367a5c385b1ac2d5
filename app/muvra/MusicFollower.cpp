/*
 * Keeps a song's music in step with the moving board. Each Update first lets MeasureDrift compare
 * the board's travelled seconds with the music's position, then starts, resumes, pauses or
 * re-pitches the source according to the note field's gameMusicStarted and the engine's state.
 * MeasureDrift leaves its small correction in nudge_, which Update multiplies into the playback
 * rate, and makes large corrections itself by seeking. isBackgroundMusicPaused separates music
 * that was paused, and must resume where it was, from music that ended or was stopped and must
 * start again.
 */
#include "MusicFollower.h"

#include <algorithm>
#include <cmath>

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
            // Going to the background the music pauses (the run pauses itself); it goes on with play.
            if (paused && follower.music->isPlaying()) {
                follower.music->Pause();
                follower.isBackgroundMusicPaused = true;
            }
        });
    return follower;
}

// The pause handler holds a reference to this component, so it has to be removed before the
// component goes.
void MusicFollower::OnDestroy() {
    world().Service<Platform::AppEvents>().UnsubscribePause(pauseToken_);
}

// Clearing the flag makes the next wanted start play from the beginning instead of resuming.
void MusicFollower::Stop() {
    music->Stop();
    isBackgroundMusicPaused = false;
}

// Adds up board travel ÷ speed since the stretch began and subtracts the music's progress over the
// same stretch. A positive gap means the board is ahead, so the music must play faster.
void MusicFollower::MeasureDrift(bool together) {
    auto& engine = *board_.gameplay;
    const float speed = engine.GetCurrentSpeed();
    const double now = music->time();
    // A new stretch begins whenever the two stop moving together: a pause, a speed change, a restart.
    if (!together) nudge_ = 1;
    // A music position more than 0.5 s back counts as a restart, except during the hold after a
    // correction, when a backward jump is expected.
    if (!together || speed <= 0 || speed != measuredSpeed_ ||
        (now < lastMusic_ - 0.5 && boardSeconds_ >= holdUntil_)) {
        measuring_ = together && speed > 0;
        measuredSpeed_ = speed;
        musicStart_ = now;
        boardSeconds_ = 0;
        holdUntil_ = 0;
        lastMusic_ = now;
        return;
    }
    const float moved = board_.noteField->cacheDeltaMove.y;
    boardSeconds_ += moved / speed;
    lastMusic_ = now;
    // Until a correction has reached the audio thread the old position still reads back.
    if (boardSeconds_ < holdUntil_) return;
    const double musicSeconds = now - musicStart_;
    const double gap = boardSeconds_ - musicSeconds;
    if (std::abs(gap) > drift_.worstSeconds) drift_.worstSeconds = std::abs(gap);
    // While the current stretch is the longest, this runs each measured frame, so finalSeconds
    // ends as that stretch's last gap.
    if (boardSeconds_ >= drift_.longestSeconds) {
        drift_.longestSeconds = boardSeconds_;
        drift_.finalSeconds = gap;
    }
    // A gap of 0.03 s gives 1.03; a gap of 0.2 s is held to 1.05.
    nudge_ = static_cast<float>(1 + std::clamp(gap, -MAX_NUDGE, MAX_NUDGE));
    if (std::abs(gap) > MAX_DRIFT_SECONDS) {
        const double target = musicStart_ + boardSeconds_;
        // A target past the clip's end is not sought; the music plays out.
        if (music->clip() && target < music->clip()->length()) {
            music->SetTime(static_cast<float>(target));
            lastMusic_ = target;
            holdUntil_ = boardSeconds_ + 0.25;
            ++drift_.corrections;
        }
    }
}

void MusicFollower::Update() {
    auto& engine = *board_.gameplay;
    if (!music->clip()) return;
    const bool running =
        engine.currentState == GameState::Playing || engine.currentState == GameState::AutoPlay;
    // Measured before the rate is applied, so this frame's nudge takes effect at once.
    MeasureDrift(board_.noteField->gameMusicStarted && music->isPlaying() && running);
    const float rate = engine.currentRunSpeedMp3;
    const bool wanted = board_.noteField->gameMusicStarted;
    const bool playing = music->isPlaying();
    if (wanted && playing) {
        currentSpeed = rate;
        const float played = rate * nudge_;
        // Tiny changes are skipped. appliedRate_ starts at 0, so the first playing frame sets both
        // values; a played rate of 1.25 sets "bgPitch" to 0.8.
        if (std::abs(played - appliedRate_) > 0.001f) {
            appliedRate_ = played;
            music->SetPitch(played);
            world().Service<Platform::AudioSystem>().GameMixer().SetFloat("bgPitch", 1.0f / played);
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
        // In these two states the music goes back to the start; in the others it keeps its place
        // for resuming.
        if (engine.currentState == GameState::AutoPlay || engine.currentState == GameState::Initialized) {
            Stop();
        } else {
            music->Pause();
            isBackgroundMusicPaused = true;
        }
    }
}

}  // namespace MuvraApp
