/*
 * Ties sources and mixers to one shared output. Sources register themselves and are held as plain
 * pointers, so they must unregister before they die; mixers are owned here. Whenever the output
 * changes, the sources drop their voices, the mixers recreate their groups, and the sources are
 * then bound again. Clips come through a separately installed loader.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/Resources.h"

namespace Platform {

AudioSystem::AudioSystem(World&) {}

// Runs while backend_ is still alive, so the sources can destroy their voices and forget the
// pointer before the member is released.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->Bind(nullptr);
}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
    // Voices first go away from the old output, then everything is made again on the new one.
    for (AudioSource* s : sources_) s->Bind(nullptr);
    // May free the old output, which is why the sources had to let go of it above.
    backend_ = std::move(backend);
    // Mixers go before sources, since a source's Bind reads the group id that its mixer has just
    // renewed.
    for (auto& m : mixers_) m->Bind(backend_.get());
    for (AudioSource* s : sources_) s->Bind(backend_.get());
}

AudioMixer& AudioSystem::CreateMixer(std::string name) {
    mixers_.push_back(std::make_unique<AudioMixer>(*this, std::move(name)));
    mixers_.back()->Bind(backend_.get());
    return *mixers_.back();
}

AudioMixer* AudioSystem::FindMixer(std::string_view name) const {
    for (auto& m : mixers_)
        if (m->name() == name) return m.get();
    return nullptr;
}

AudioMixer& AudioSystem::GameMixer() {
    // Looked up by name, so the groups are added once, when the mixer is created here.
    if (AudioMixer* m = FindMixer("GameMixer")) return *m;
    AudioMixer& m = CreateMixer("GameMixer");
    AudioMixerGroup& music = m.AddGroup("Music");
    m.AddGroup("Effects");
    m.Expose(MUSIC_PITCH_PARAMETER, music, AudioMixer::Parameter::Pitch);
    return m;
}

AudioMixerGroup& AudioSystem::MusicGroup() {
    return *GameMixer().FindGroup("Music");
}
AudioMixerGroup& AudioSystem::EffectsGroup() {
    return *GameMixer().FindGroup("Effects");
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    if (!loader_) {
        Log::Warning("No audio loader installed; cannot load " + path);
        return nullptr;
    }
    std::string error;
    auto clip = loader_->LoadFile(path, error);
    if (!clip) Log::Warning("Audio clip " + path + " not loaded: " + error);
    return clip;
}

std::shared_ptr<AudioClip> AudioSystem::LoadResourceClip(std::string_view resourcePath) {
    AudioClipHandle handle = Resources::LoadAudioClip(resourcePath);
    if (!handle.valid()) {
        Log::Warning("No audio resource " + std::string(resourcePath));
        return nullptr;
    }
    return LoadClip(handle.file.string());
}

void AudioSystem::Register(AudioSource* source) {
    // A second registration is ignored and does not rebind, so a voice that is already playing is
    // left alone.
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) return;
    sources_.push_back(source);
    source->Bind(backend_.get());
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(sources_, source);
}

}  // namespace Platform
