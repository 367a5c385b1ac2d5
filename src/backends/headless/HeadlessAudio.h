#pragma once
// Audio output without a device: voices keep their state and position as the World's frames pass
// (frame time × rate), loop and end as a real output would, and make no sound.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/World.h"

namespace Platform {

class HeadlessAudio : public AudioBackend, public FrameSystem {
public:
    // Makes a headless output the World's audio output and ticks it with the World's frames.
    static std::shared_ptr<HeadlessAudio> Install(World& world);
    ~HeadlessAudio() override;

    // Moves every playing voice on by `seconds` of real time.
    void Advance(double seconds);
    // The device's clock against the frame clock: 1.05 plays 5 % fast, as a cheap or virtual sound
    // card may. 1: the voices keep the frames' time exactly.
    double clockRatio = 1;
    void Tick(World& world) override;

    AudioGroupId CreateGroup() override;
    void SetGroupPitch(AudioGroupId group, float pitch) override;
    void SetGroupVolume(AudioGroupId group, float volume) override;
    float GroupPitch(AudioGroupId group) const;

    AudioVoiceId CreateVoice() override;
    void DestroyVoice(AudioVoiceId voice) override;
    void SetClip(AudioVoiceId voice, AudioClipPtr clip) override;
    void SetVolume(AudioVoiceId voice, float volume) override;
    void SetLoop(AudioVoiceId voice, bool loop) override;
    void SetRate(AudioVoiceId voice, float rate) override;
    void SetGroup(AudioVoiceId voice, AudioGroupId group) override;
    void Play(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void UnPause(AudioVoiceId voice) override;
    void Stop(AudioVoiceId voice) override;
    void SetTime(AudioVoiceId voice, double seconds) override;
    double GetTime(AudioVoiceId voice) override;
    VoiceState GetState(AudioVoiceId voice) override;
    int liveVoices() const;

private:
    struct Voice {
        bool used = false;
        AudioClipPtr clip;
        float volume = 1;
        bool loop = false;
        float rate = 1;
        AudioGroupId group = -1;
        VoiceState state = VoiceState::Stopped;
        double position = 0;
    };
    struct Group {
        float pitch = 1;
        float volume = 1;
    };
    Voice* Get(AudioVoiceId id);

    World* world_ = nullptr;
    std::vector<Voice> voices_;
    std::vector<Group> groups_;
};

}  // namespace Platform
