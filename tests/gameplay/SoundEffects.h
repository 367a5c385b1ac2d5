#pragma once
// The real audio manager with a long tone of its own for each sound effect, so that the voices show
// which effects the board played and how long ago.
#include <string>

#include "content/audio/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace BoardTest {

class SoundEffects {
public:
    void Load() {
        auto& audio = Vantu::Utils::AudioManager::Instance();
        audio.cachedSound.clear();
        for (int id = 0; id < 4; ++id)
            audio.cachedSound.push_back(Platform::AudioClip::Tone("sfx" + std::to_string(id), 440, 60, 800));
        audio.Initialize();
    }
    // How many voices play effect `id`: each play takes a voice while the others still sound.
    int Played(int id) const {
        auto& audio = Vantu::Utils::AudioManager::Instance();
        int n = 0;
        for (auto* voice : audio.sfxPlayers)
            n += voice->isPlaying() && voice->clip() == audio.cachedSound[id];
        return n;
    }
    // Seconds since effect `id` started on its latest voice (negative when it does not play).
    float SecondsSince(int id) const {
        auto& audio = Vantu::Utils::AudioManager::Instance();
        float latest = -1;
        for (auto* voice : audio.sfxPlayers)
            if (voice->isPlaying() && voice->clip() == audio.cachedSound[id] &&
                (latest < 0 || voice->time() < latest))
                latest = voice->time();
        return latest;
    }
};

}  // namespace BoardTest
