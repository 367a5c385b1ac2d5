#pragma once
// The audio thread's half of the mixer: voices resampled to the output rate by their playback rate,
// summed per group, each group through its pitch shifter and volume, into interleaved stereo floats.
// Only the audio thread (or an offline render) touches it; results are published through atomics.
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "backends/sdl/audio/MixerCommand.h"
#include "backends/sdl/audio/PitchShifter.h"
#include "platform/audio/AudioBackend.h"

namespace Platform {

class MixerCore {
public:
    static constexpr int MAX_VOICES = 64;
    static constexpr int MAX_GROUPS = 16;

    // What the game thread may read of a voice at any time.
    struct Published {
        std::atomic<uint64_t> sequence{0};  // the last command applied
        std::atomic<double> seconds{0};
        std::atomic<float> rate{1};  // clip seconds per second of output
        std::atomic<int> state{0};
    };

    MixerCore(int sampleRate, int maxFrames);
    ~MixerCore();

    void Apply(const MixerCommand& command);
    // Mixes `frames` stereo frames into `out` (overwritten).
    void Render(float* out, int frames);
    const Published& published(int voice) const { return published_[voice]; }
    // The last command applied, whatever its voice or group.
    uint64_t appliedSequence() const { return applied_.load(std::memory_order_acquire); }
    int sampleRate() const { return sampleRate_; }

private:
    struct Voice {
        AudioClipPtr clip;
        float volume = 1;
        bool loop = false;
        float rate = 1;
        int group = -1;
        VoiceState state = VoiceState::Stopped;
        double position = 0;  // in clip frames
    };
    struct Group {
        std::unique_ptr<PitchShifter> shifter;
        float pitch = 1;
        float volume = 1;
        int tailFrames = 0;  // keeps the shifter running until its latency has drained
        bool active = false;
    };
    void RenderBlock(float* out, int frames);
    void MixVoice(Voice& v, float* out, int frames);
    void Publish(int index, uint64_t sequence);

    int sampleRate_;
    int maxFrames_;
    std::array<Voice, MAX_VOICES> voices_{};
    std::array<Published, MAX_VOICES> published_{};
    std::array<Group, MAX_GROUPS> groups_{};
    std::vector<float> groupBuffer_;
    std::atomic<uint64_t> applied_{0};
};

}  // namespace Platform
