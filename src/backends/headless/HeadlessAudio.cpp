/*
 * Simulates playback by arithmetic on clip lengths. Install joins the object to a World both as a
 * frame system and as the audio backend; from then on Tick feeds each frame's time to Advance,
 * which moves the playing voices, while the control calls change the same Voice records. Voice and
 * group ids are indexes into voices_ and groups_, and a voice id not in use is ignored or answered
 * with a default.
 */
#include "backends/headless/HeadlessAudio.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"

namespace Platform {

std::shared_ptr<HeadlessAudio> HeadlessAudio::Install(World& world) {
    auto audio = std::make_shared<HeadlessAudio>();
    audio->world_ = &world;
    world.AddSystem(audio.get());
    world.Service<AudioSystem>().SetBackend(audio);
    return audio;
}

HeadlessAudio::~HeadlessAudio() {
    // Only Install sets world_, so an instance made without it has no registration to undo.
    if (world_) world_->RemoveSystem(this);
}

void HeadlessAudio::Tick(World& world) {
    // Unscaled time keeps voices moving while the game's own time is slowed or stopped.
    Advance(world.time().unscaledDeltaTime);
}

void HeadlessAudio::Advance(double seconds) {
    for (Voice& v : voices_) {
        if (!v.used || v.state != VoiceState::Playing || !v.clip) continue;
        double length = v.clip->length();
        v.position += seconds * clockRatio * v.rate;
        if (v.position < length) continue;
        // A loop keeps its overshoot: a 10 s clip at 9.9 s moved on by 0.3 s reaches 10.2 and
        // wraps to 0.2. A clip of length 0 stops even when looped, since fmod by zero gives NaN.
        if (v.loop && length > 0) {
            v.position = std::fmod(v.position, length);
        } else {
            v.state = VoiceState::Stopped;
            v.position = 0;
        }
    }
}

AudioGroupId HeadlessAudio::CreateGroup() {
    groups_.push_back({});
    return static_cast<AudioGroupId>(groups_.size() - 1);
}

void HeadlessAudio::SetGroupPitch(AudioGroupId g, float pitch) {
    if (g >= 0 && g < static_cast<int>(groups_.size())) groups_[g].pitch = pitch;
}

void HeadlessAudio::SetGroupVolume(AudioGroupId g, float volume) {
    if (g >= 0 && g < static_cast<int>(groups_.size())) groups_[g].volume = volume;
}

float HeadlessAudio::GroupPitch(AudioGroupId g) const {
    return g >= 0 && g < static_cast<int>(groups_.size()) ? groups_[g].pitch : 1.0f;
}

HeadlessAudio::Voice* HeadlessAudio::Get(AudioVoiceId id) {
    if (id < 0 || id >= static_cast<int>(voices_.size()) || !voices_[id].used) return nullptr;
    return &voices_[id];
}

AudioVoiceId HeadlessAudio::CreateVoice() {
    // The lowest free slot is taken first, so an id can come back for a new voice after
    // DestroyVoice.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].used) {
            voices_[i] = Voice{};
            voices_[i].used = true;
            return static_cast<AudioVoiceId>(i);
        }
    voices_.push_back({});
    voices_.back().used = true;
    return static_cast<AudioVoiceId>(voices_.size() - 1);
}

void HeadlessAudio::DestroyVoice(AudioVoiceId id) {
    if (Voice* v = Get(id)) *v = Voice{};
}

void HeadlessAudio::SetClip(AudioVoiceId id, AudioClipPtr clip) {
    if (Voice* v = Get(id)) {
        v->clip = std::move(clip);
        // The old position belonged to the old clip, so the voice goes back to 0 and needs a new
        // Play.
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}
void HeadlessAudio::SetVolume(AudioVoiceId id, float volume) {
    if (Voice* v = Get(id)) v->volume = volume;
}
void HeadlessAudio::SetLoop(AudioVoiceId id, bool loop) {
    if (Voice* v = Get(id)) v->loop = loop;
}
void HeadlessAudio::SetRate(AudioVoiceId id, float rate) {
    if (Voice* v = Get(id)) v->rate = rate;
}
void HeadlessAudio::SetGroup(AudioVoiceId id, AudioGroupId group) {
    if (Voice* v = Get(id)) v->group = group;
}

void HeadlessAudio::Play(AudioVoiceId id) {
    Voice* v = Get(id);
    if (!v || !v->clip) return;
    // A stopped voice starts where SetTime left it; one that is playing or paused starts again
    // from 0. UnPause is the call that resumes.
    if (v->state != VoiceState::Stopped) v->position = 0;
    v->state = VoiceState::Playing;
}
void HeadlessAudio::Pause(AudioVoiceId id) {
    if (Voice* v = Get(id); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}
void HeadlessAudio::UnPause(AudioVoiceId id) {
    if (Voice* v = Get(id); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}
void HeadlessAudio::Stop(AudioVoiceId id) {
    if (Voice* v = Get(id)) {
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}
void HeadlessAudio::SetTime(AudioVoiceId id, double seconds) {
    Voice* v = Get(id);
    if (!v || !v->clip) return;
    double length = v->clip->length();
    // Clamped to the clip: with a length of 10 s, -1 gives 0 and 12 gives 10, where a playing
    // voice ends or wraps at the next forward Advance.
    v->position = seconds < 0 ? 0 : (seconds > length ? length : seconds);
}
double HeadlessAudio::GetTime(AudioVoiceId id) {
    Voice* v = Get(id);
    return v ? v->position : 0.0;
}
VoiceState HeadlessAudio::GetState(AudioVoiceId id) {
    Voice* v = Get(id);
    return v ? v->state : VoiceState::Stopped;
}

int HeadlessAudio::liveVoices() const {
    int n = 0;
    for (auto& v : voices_) n += v.used;
    return n;
}

}  // namespace Platform
