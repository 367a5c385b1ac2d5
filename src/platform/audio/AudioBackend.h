#pragma once
// What an audio output does for the game: voices that play clips and mixer groups they feed.
// Called from the game thread only. Ids are the backend's own; -1 is "none".
#include "platform/audio/AudioClip.h"

namespace Platform {

using AudioVoiceId = int;
using AudioGroupId = int;

enum class VoiceState { Stopped = 0, Playing = 1, Paused = 2 };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual AudioGroupId CreateGroup() = 0;
    // The group's pitch shifter: 1 leaves the sound alone; 0.5 an octave down at the same tempo.
    virtual void SetGroupPitch(AudioGroupId group, float pitch) = 0;
    virtual void SetGroupVolume(AudioGroupId group, float volume) = 0;

    virtual AudioVoiceId CreateVoice() = 0;
    virtual void DestroyVoice(AudioVoiceId voice) = 0;
    virtual void SetClip(AudioVoiceId voice, AudioClipPtr clip) = 0;
    virtual void SetVolume(AudioVoiceId voice, float volume) = 0;
    virtual void SetLoop(AudioVoiceId voice, bool loop) = 0;
    // Playback rate: 1.2 plays 20 % faster and higher.
    virtual void SetRate(AudioVoiceId voice, float rate) = 0;
    virtual void SetGroup(AudioVoiceId voice, AudioGroupId group) = 0;

    // Play starts at the position set while stopped (0 after Stop), or from the beginning when the
    // voice was already playing or paused.
    virtual void Play(AudioVoiceId voice) = 0;
    virtual void Pause(AudioVoiceId voice) = 0;
    virtual void UnPause(AudioVoiceId voice) = 0;
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual void SetTime(AudioVoiceId voice, double seconds) = 0;
    // Seconds into the clip; a voice that ran off the end of its clip is stopped at 0.
    virtual double GetTime(AudioVoiceId voice) = 0;
    virtual VoiceState GetState(AudioVoiceId voice) = 0;
};

}  // namespace Platform
