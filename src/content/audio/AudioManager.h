#pragma once
// Sound effects through a small pool of voices, chosen by id. When every voice is busy the one that has
// played longest is taken over.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MonoSingleton.h"

namespace Vantu::Utils {

class AudioManager : public Platform::MonoSingleton<AudioManager> {
public:
    static constexpr float MASTER_VOLUME = -1.0f;  // PlaySfx's volume argument for "the master volume"

    // Creates the voices; done by the first PlaySfx when nobody called it before.
    void Initialize();
    // volume −1: the master volume; any other value is multiplied by it.
    void PlaySfx(int id, float volume = MASTER_VOLUME);
    // Stops every voice of the pool, whatever the id.
    void StopSfx(int id);

    float Volume() const { return m_Volume; }
    // Also sets every voice's volume once the voices exist.
    void SetVolume(float volume);
    void SetSFXVolume(float volume);

    std::vector<Platform::AudioSource*> sfxPlayers;
    int maxSFXStream = 5;
    std::vector<Platform::AudioClipPtr> cachedSound;  // by sound-effect id
    bool isInitialized = false;
    bool MuteSFX = false;  // set by the settings screen; not stored

private:
    Platform::AudioSource* PickVoice() const;
    float m_Volume = 0.1f;
};

}  // namespace Vantu::Utils
