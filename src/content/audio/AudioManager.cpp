/*
 * Plays sound effects by id on a fixed pool of voices, each on a child object of its own. The pool
 * is made once, on demand, and two parallel lists hold each voice's pointer and its lifetime
 * token. Playing, stopping and volume changes first drop the voices whose objects are gone, so
 * that no dangling pointer is used.
 */
#include "content/audio/AudioManager.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Vantu::Utils {

void AudioManager::Awake() {
    MonoSingleton::Awake();
    // The menu music's voice, found by the music button on the object named "AudioManager".
    if (!GetComponent<Platform::AudioSource>()) gameObject().AddComponent<Platform::AudioSource>();
}

void AudioManager::Initialize() {
    if (isInitialized) return;
    auto& effects = world().Service<Platform::AudioSystem>().EffectsGroup();
    for (int i = 0; i < maxSFXStream; ++i) {
        auto& voice = gameObject().AddChild("SFX" + std::to_string(i)).AddComponent<Platform::AudioSource>();
        voice.SetOutputAudioMixerGroup(&effects);
        sfxPlayers.push_back(&voice);
        voiceLifetimes_.push_back(voice.lifetime().Token());
    }
    isInitialized = true;
}

void AudioManager::DropLostVoices() {
    // Going from the back keeps the indices still to be visited valid after an erase; both lists
    // lose the same index and stay paired.
    for (size_t i = std::min(voiceLifetimes_.size(), sfxPlayers.size()); i-- > 0;) {
        // Deleted, or destroyed and waiting for the end of the frame to go.
        if (voiceLifetimes_[i].expired() || sfxPlayers[i]->gameObject().isDestroyed()) {
            sfxPlayers.erase(sfxPlayers.begin() + static_cast<std::ptrdiff_t>(i));
            voiceLifetimes_.erase(voiceLifetimes_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void AudioManager::PlaySfx(int id, float volume) {
    if (!isInitialized) Initialize();
    if (MuteSFX) return;
    DropLostVoices();
    // With a master volume of 0.1, an argument of 0.5 plays at 0.05, while MASTER_VOLUME plays at
    // 0.1.
    float v = volume == MASTER_VOLUME ? m_Volume : m_Volume * volume;
    // An effect that failed to load has an empty slot and is skipped, just as an id out of range
    // is.
    if (id < 0 || id >= static_cast<int>(cachedSound.size()) || !cachedSound[id]) return;
    Platform::AudioSource* voice = PickVoice();
    if (!voice) return;
    voice->Stop();
    voice->SetClip(cachedSound[id]);
    voice->SetVolume(v);
    voice->Play();
}

Platform::AudioSource* AudioManager::PickVoice() const {
    for (auto* voice : sfxPlayers)
        if (!voice->isPlaying()) return voice;
    // All busy: the furthest into its clip; the earlier voice on a tie, the first when none has started.
    Platform::AudioSource* longest = sfxPlayers.empty() ? nullptr : sfxPlayers.front();
    float furthest = 0;
    for (auto* voice : sfxPlayers) {
        // The strict comparison lets the earlier voice win a tie: times of 1.2, 3.0 and 3.0 pick
        // the second voice.
        if (voice->time() > furthest) {
            furthest = voice->time();
            longest = voice;
        }
    }
    return longest;
}

void AudioManager::StopSfx(int) {
    DropLostVoices();
    for (auto* voice : sfxPlayers) voice->Stop();
}

void AudioManager::SetVolume(float volume) {
    m_Volume = volume;
    if (isInitialized) SetSFXVolume(volume);
}

void AudioManager::SetSFXVolume(float volume) {
    // Only the voices change here, not m_Volume, so the next PlaySfx sets its voice from the
    // master volume again.
    DropLostVoices();
    for (auto* voice : sfxPlayers) voice->SetVolume(volume);
}

}  // namespace Vantu::Utils
