#pragma once
// The World's sound: its output (headless or a device), the clip loader, the mixers, and every
// voice, so that an output installed after the scene was built still plays what the scene set up.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClipLoader.h"
#include "platform/audio/AudioMixer.h"

namespace Platform {

class AudioSource;
class World;

class AudioSystem {
public:
    static constexpr const char* MUSIC_PITCH_PARAMETER = "bgPitch";

    explicit AudioSystem(World& world);
    ~AudioSystem();

    void SetBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }
    void SetLoader(std::shared_ptr<AudioClipLoader> loader) { loader_ = std::move(loader); }
    AudioClipLoader* loader() const { return loader_.get(); }

    AudioMixer& CreateMixer(std::string name);
    AudioMixer* FindMixer(std::string_view name) const;
    // The game's music mixer: group "Music" with its pitch shifter exposed as "bgPitch", and group
    // "Effects" for sound effects. Made on first use.
    AudioMixer& GameMixer();
    AudioMixerGroup& MusicGroup();
    AudioMixerGroup& EffectsGroup();

    // A clip through the installed loader; null (and a warning) without one or on failure.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    // A built-in audio resource by its path without extension ("songs/wav/abc").
    std::shared_ptr<AudioClip> LoadResourceClip(std::string_view resourcePath);

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

private:
    std::shared_ptr<AudioBackend> backend_;
    std::shared_ptr<AudioClipLoader> loader_;
    std::vector<std::unique_ptr<AudioMixer>> mixers_;
    std::vector<AudioSource*> sources_;
};

}  // namespace Platform
