#pragma once
// A mixer: named groups that voices play into, and exposed float parameters that scenes set by name.
// "bgPitch" on the music mixer drives the music group's pitch shifter: with the voice's rate at 1.2
// and "bgPitch" at 1 ÷ 1.2 the song plays 20 % faster in its own key.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Platform {

class AudioMixer;
class AudioSystem;

class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name) : audioMixer(&mixer), name_(std::move(name)) {}
    AudioMixer* audioMixer;
    const std::string& name() const { return name_; }
    float pitch() const { return pitch_; }
    float volume() const { return volume_; }
    AudioGroupId backendId() const { return backendId_; }

private:
    friend class AudioMixer;
    std::string name_;
    float pitch_ = 1;
    float volume_ = 1;
    AudioGroupId backendId_ = -1;
};

class AudioMixer {
public:
    enum class Parameter { Pitch, Volume };

    AudioMixer(AudioSystem& system, std::string name) : system_(&system), name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    AudioMixerGroup& AddGroup(std::string name);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // Makes a group's pitch shifter or volume settable by `name`.
    void Expose(std::string name, AudioMixerGroup& group, Parameter parameter);
    // False for a name that is not exposed (nothing changes).
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;

    // Creates the groups again on a new backend (the backend can arrive after the scene is built).
    void Bind(AudioBackend* backend);

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
        Parameter parameter;
    };
    void Push(AudioMixerGroup& group) const;

    AudioSystem* system_;
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
    AudioBackend* backend_ = nullptr;
};

}  // namespace Platform
