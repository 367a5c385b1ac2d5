#pragma once
// Sound effects through a small pool of voices, chosen by id. When every voice is busy the one that has
// played longest is taken over. The manager's own object carries one more voice, the menu music's,
// which the music button takes; the effects' voices are on its children.
#include <memory>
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

protected:
    void Awake() override;

private:
    // A voice whose object was destroyed on its own leaves the pool.
    void DropLostVoices();
    Platform::AudioSource* PickVoice() const;
    float m_Volume = 0.1f;
    std::vector<std::weak_ptr<const void>> voiceLifetimes_;  // one per sfxPlayers entry
};

}  // namespace Vantu::Utils
