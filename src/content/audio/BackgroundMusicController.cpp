#include "content/audio/BackgroundMusicController.h"

#include <string>

#include "platform/Log.h"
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
    if (state == 0) StopMenuMusic();
}

void BackgroundMusicController::StopBGM(std::string_view screenName) {
    if (screenName == "MainGame" && MusicState() == 1) StopMenuMusic();
}

void BackgroundMusicController::StartMenuMusic() {
    if (!backgroundMusicSource) {
        Platform::Log::Warning("BackgroundMusicController: no voice for the menu music");
        return;
    }
    backgroundMusicSource->SetLoop(true);
    backgroundMusicSource->SetVolume(MUSIC_VOLUME);
    backgroundMusicSource->SetClip(backgroundMusicClip);
    backgroundMusicSource->Play();
    IsBGMusicPlaying = true;
}

void BackgroundMusicController::StopMenuMusic() {
    if (backgroundMusicSource) backgroundMusicSource->Stop();
    IsBGMusicPlaying = false;
}

}  // namespace Vantu::Keyfall
