#pragma once
// The menu music: one looping clip outside runs, on or off by the player's "MusicState" setting
// (1 on, the default; 0 off). The scene manager keeps this state across screens; the music button
// (UiMusicControll) builds on it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class BackgroundMusicController : public Platform::Behaviour {
public:
    static constexpr const char* MUSIC_STATE_KEY = "MusicState";
    static constexpr float MUSIC_VOLUME = 0.7f;

    static int MusicState();

    // Starts the menu clip when music is on and it is not already playing; the name selects nothing.
    void PlayBGM(std::string_view bgmName);
    // Stops it only once the player has switched music off.
    void StopBGM();
    // On a screen change: the game screen "MainGame" silences the menu music while music is on.
    void StopBGM(std::string_view screenName);

    Platform::AudioClipPtr backgroundMusicClip;
    Platform::AudioSource* backgroundMusicSource = nullptr;
    bool IsBGMusicPlaying = false;

protected:
    void StartMenuMusic();
    void StopMenuMusic();
    // backgroundMusicSource while its object lives, else null (and the field cleared). A voice set in
    // the field is watched from the first time it is used.
    Platform::AudioSource* Voice();

private:
    const Platform::AudioSource* watched_ = nullptr;
    std::weak_ptr<const void> watchedLifetime_;
};

}  // namespace Vantu::Keyfall
