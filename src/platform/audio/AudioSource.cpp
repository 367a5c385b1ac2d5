/*
 * Keeps a source's settings and forwards them to a voice on the current backend. Setters store
 * first and forward second, so a source without a voice still remembers its settings, and Bind
 * replays them on a new one. Playback state and position are not stored here; they are asked of
 * the backend.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace Platform {

// Registering comes first because it binds the source; Play needs the voice that this creates.
void AudioSource::Awake() {
    world().Service<AudioSystem>().Register(this);
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDestroy() {
    if (backend_ && voice_ >= 0) backend_->DestroyVoice(voice_);
    // With the voice at -1, later calls on this source do nothing even though backend_ is still
    // set.
    voice_ = -1;
    world().Service<AudioSystem>().Unregister(this);
}

void AudioSource::Bind(AudioBackend* backend) {
    // The old voice must go while backend_ still points at the output that made it.
    if (backend_ && voice_ >= 0) backend_->DestroyVoice(voice_);
    backend_ = backend;
    voice_ = backend ? backend->CreateVoice() : -1;
    if (!backend_ || voice_ < 0) return;
    backend_->SetClip(voice_, clip_);
    PushVolume();
    backend_->SetLoop(voice_, loop_);
    backend_->SetRate(voice_, pitch_);
    // Reads the group's current id, so the group's mixer has to be bound to this backend
    // beforehand.
    backend_->SetGroup(voice_, group_ ? group_->backendId() : -1);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    if (backend_ && voice_ >= 0) backend_->SetClip(voice_, clip_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushVolume();
}

// Muting sends 0 but leaves volume_ alone, so unmuting brings back the earlier level.
void AudioSource::PushVolume() const {
    if (backend_ && voice_ >= 0) backend_->SetVolume(voice_, mute_ ? 0.0f : volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (backend_ && voice_ >= 0) backend_->SetLoop(voice_, loop);
}

// Out-of-range rates are clamped, not refused: 5 becomes 3 and -1 becomes 0.05.
void AudioSource::SetPitch(float rate) {
    // Our voices do not play backwards; a rate of 0 would freeze the music clock.
    pitch_ = std::clamp(rate, 0.05f, 3.0f);
    if (backend_ && voice_ >= 0) backend_->SetRate(voice_, pitch_);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    group_ = group;
    if (backend_ && voice_ >= 0) backend_->SetGroup(voice_, group ? group->backendId() : -1);
}

void AudioSource::Play() {
    if (backend_ && voice_ >= 0 && clip_) backend_->Play(voice_);
}
void AudioSource::Pause() {
    if (backend_ && voice_ >= 0) backend_->Pause(voice_);
}
void AudioSource::UnPause() {
    if (backend_ && voice_ >= 0) backend_->UnPause(voice_);
}
void AudioSource::Stop() {
    if (backend_ && voice_ >= 0) backend_->Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return backend_ && voice_ >= 0 && backend_->GetState(voice_) == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
    return backend_ && voice_ >= 0 && backend_->GetState(voice_) == VoiceState::Paused;
}

float AudioSource::time() const {
    return backend_ && voice_ >= 0 ? static_cast<float>(backend_->GetTime(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (backend_ && voice_ >= 0) backend_->SetTime(voice_, std::max(0.0f, seconds));
}

}  // namespace Platform
