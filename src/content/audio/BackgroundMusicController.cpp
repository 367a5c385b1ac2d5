/*
 * Starts and stops the looping menu clip according to the stored music setting, which is read
 * afresh on each request. IsBGMusicPlaying keeps a repeated start from restarting the clip.
 * Starting and stopping both reach the source through Voice, which forgets it once its object is
 * destroyed.
 */
#include "content/audio/BackgroundMusicController.h"

#include <string>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantu::Keyfall {

int BackgroundMusicController::MusicState() {
    return Platform::PlayerPrefs::GetInt(MUSIC_STATE_KEY, 1);
}

void BackgroundMusicController::PlayBGM(std::string_view) {
    int state = MusicState();
    Platform::Log::Info("Music State play" + std::to_string(state));
    if (!IsBGMusicPlaying && state == 1) StartMenuMusic();
}

void BackgroundMusicController::StopBGM() {
    int state = MusicState();
    Platform::Log::Info("Music State stop" + std::to_string(state));
    // While the setting is still 1 this does nothing, so a caller has to store 0 before asking for
    // the stop.
    if (state == 0) StopMenuMusic();
}

void BackgroundMusicController::StopBGM(std::string_view screenName) {
    if (screenName == "MainGame" && MusicState() == 1) StopMenuMusic();
}

Platform::AudioSource* BackgroundMusicController::Voice() {
    // A newly assigned source is recorded with its lifetime token while it is still alive; later
    // calls test that token before touching the pointer.
    if (backgroundMusicSource != watched_) {
        watched_ = backgroundMusicSource;
        watchedLifetime_ =
            backgroundMusicSource ? backgroundMusicSource->lifetime().Token() : std::weak_ptr<const void>();
    } else if (backgroundMusicSource &&
               (watchedLifetime_.expired() || backgroundMusicSource->gameObject().isDestroyed())) {
        backgroundMusicSource = nullptr;
        watched_ = nullptr;
        // The music ended with its object, so the flag is cleared and a later PlayBGM can start it
        // on a new source.
        IsBGMusicPlaying = false;
    }
    return backgroundMusicSource;
}

void BackgroundMusicController::StartMenuMusic() {
    Platform::AudioSource* voice = Voice();
    if (!voice) {
        Platform::Log::Warning("BackgroundMusicController: no voice for the menu music");
        return;
    }
    voice->SetLoop(true);
    voice->SetVolume(MUSIC_VOLUME);
    voice->SetClip(backgroundMusicClip);
    voice->Play();
    // Set only once a voice was found; after the early return above, the next PlayBGM tries again.
    IsBGMusicPlaying = true;
}

void BackgroundMusicController::StopMenuMusic() {
    if (Platform::AudioSource* voice = Voice()) voice->Stop();
    IsBGMusicPlaying = false;
}

}  // namespace Vantu::Keyfall
