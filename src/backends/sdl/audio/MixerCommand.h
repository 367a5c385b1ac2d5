#pragma once
// One change the game thread asks of the mixer; applied on the audio thread between two buffers.
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace Platform {

struct MixerCommand {
    enum class Kind : uint8_t {
        ResetVoice,
        SetClip,
        SetVolume,
        SetLoop,
        SetRate,
        SetGroup,
        Play,
        Pause,
        UnPause,
        Stop,
        SetTime,
        GroupPitch,
        GroupVolume
    };
    Kind kind = Kind::ResetVoice;
    int target = -1;  // voice or group
    float value = 0;
    double seconds = 0;
    AudioClipPtr clip;
    uint64_t sequence = 0;
};

}  // namespace Platform
