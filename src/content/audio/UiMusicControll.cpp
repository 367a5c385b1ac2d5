/*
 * Connects the music button to the inherited menu music control. Start finds the source and shows
 * the stored setting; each press flips it, stores it and then starts or stops the music.
 */
#include "content/audio/UiMusicControll.h"

#include <string>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantu::Keyfall {

void UiMusicControll::Start() {
    // A source assigned beforehand is kept; otherwise the one on the "AudioManager" object is
    // used, if there is one.
    if (!backgroundMusicSource)
        if (Platform::GameObject* owner = world().Find("AudioManager"))
            backgroundMusicSource = owner->GetComponent<Platform::AudioSource>();
    Voice();  // watched from now on
    isMusicOn = MusicState() == 1;
    ShowState();
}

void UiMusicControll::ShowState() {
    if (Buttonsprite) Buttonsprite->sprite = isMusicOn ? OnSprite : OffSprite;
}

void UiMusicControll::OnMusicButtonPressed() {
    isMusicOn = !isMusicOn;
    ShowState();
    // The new value must be stored before the calls below, because the base class reads the
    // setting back: with the old 1 still there, StopBGM would leave the music playing.
    Platform::PlayerPrefs::SetInt(MUSIC_STATE_KEY, isMusicOn ? 1 : 0);
    Platform::PlayerPrefs::Save();
    if (isMusicOn)
        PlayBGM(LandindSceneController ? LandindSceneController->CurrentMusicName() : std::string());
    else
        StopBGM();
}

void UiMusicControll::StopBGM() {
    Platform::Log::Info("Mute Bgm");
    BackgroundMusicController::StopBGM();
}

void UiMusicControll::PlayBGM(std::string_view bgmName) {
    Platform::Log::Info("UnMute Bgm");
    BackgroundMusicController::PlayBGM(bgmName);
}

}  // namespace Vantu::Keyfall
