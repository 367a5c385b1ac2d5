/*
 * Keeps pitch and volume in named groups and mirrors them to a backend while one is bound.
 * SetFloat resolves an exposed name to a group and a parameter, stores the value there, then Push
 * sends it on. As the groups hold the values, they can be set before there is a backend, and Bind
 * replays them.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioSystem.h"

namespace Platform {

// Groups live behind unique_ptr, so this reference and the pointers in exposed_ stay valid as
// groups_ grows.
AudioMixerGroup& AudioMixer::AddGroup(std::string name) {
    groups_.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name)));
    AudioMixerGroup& g = *groups_.back();
    if (backend_) {
        g.backendId_ = backend_->CreateGroup();
        Push(g);
    }
    return g;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

void AudioMixer::Expose(std::string name, AudioMixerGroup& group, Parameter parameter) {
    for (auto& e : exposed_)
        if (e.name == name) {
            e.group = &group;
            e.parameter = parameter;
            return;
        }
    exposed_.push_back({std::move(name), &group, parameter});
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    for (auto& e : exposed_) {
        if (e.name != name) continue;
        // The negated comparison also refuses NaN. A refused pitch returns false, just like an
        // unknown name.
        if (e.parameter == Parameter::Pitch) {
            // A shifter cannot go to zero or below; keep the last sound value.
            if (!(value > 0.01f) || value > 100.0f) return false;
            e.group->pitch_ = value;
        } else {
            e.group->volume_ = value < 0 ? 0 : value;
        }
        Push(*e.group);
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (auto& e : exposed_)
        if (e.name == name) {
            value = e.parameter == Parameter::Pitch ? e.group->pitch_ : e.group->volume_;
            return true;
        }
    return false;
}

// Group ids belong to one backend, so sources must be bound after this to pick up the new ones.
void AudioMixer::Bind(AudioBackend* backend) {
    backend_ = backend;
    for (auto& g : groups_) {
        g->backendId_ = backend ? backend->CreateGroup() : -1;
        Push(*g);
    }
}

void AudioMixer::Push(AudioMixerGroup& group) const {
    if (!backend_ || group.backendId_ < 0) return;
    backend_->SetGroupPitch(group.backendId_, group.pitch_);
    backend_->SetGroupVolume(group.backendId_, group.volume_);
}

}  // namespace Platform
