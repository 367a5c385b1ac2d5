#pragma once
// The real audio output: our mixer on SDL's audio thread at 48 kHz, stereo float, 480-frame (10 ms) buffers.
// The game thread only queues commands and reads what the mixer published; with no device it renders
// on demand into a buffer (tests, benchmarks, recording).
#include <SDL2/SDL.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "backends/sdl/audio/MixerCore.h"
#include "platform/audio/AudioBackend.h"

namespace Platform {

class SdlAudio : public AudioBackend {
public:
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int BUFFER_FRAMES =
        480;  // 10 ms at 48 kHz: whole milliseconds for drivers that pace by sleeping

    // Opens the default output device; falls back to offline (and says so) when there is none.
    static std::shared_ptr<SdlAudio> OpenDevice();
    static std::shared_ptr<SdlAudio> Offline();
    ~SdlAudio() override;
    bool hasDevice() const { return device_ != 0; }

    // Offline only: applies queued commands and mixes `frames` stereo frames.
    void RenderOffline(float* out, int frames);

    AudioGroupId CreateGroup() override;
    void SetGroupPitch(AudioGroupId group, float pitch) override;
    void SetGroupVolume(AudioGroupId group, float volume) override;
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

    SdlAudio();  // offline; use the factories

private:
    // The game thread's view of a voice until the mixer has caught up with its last command.
    struct Mirror {
        bool used = false;
        AudioClipPtr clip;
        bool loop = false;
        VoiceState state = VoiceState::Stopped;
        double seconds = 0;
        uint64_t lastSequence = 0;  // last command that changed state or position
    };
    static void Callback(void* self, Uint8* stream, int bytes);
    void Send(MixerCommand command, bool changesPosition);
    void Drain(bool wait);
    Mirror* Get(AudioVoiceId voice);
    // A clip the game let go of is freed here, once the mixer has let go too, never on the audio thread.
    void Retire(AudioClipPtr clip);
    void FreeRetired();

    // Where a playing voice is now: what the mixer published after its last block, plus the time
    // since that block was handed to the device (at most two blocks: a stalled card stands still).
    double Extrapolated(const MixerCore::Published& p, const Mirror& m) const;

    MixerCore core_;
    SDL_AudioDeviceID device_ = 0;
    // A callback in progress makes renders_ odd: a reading taken across it is taken again.
    std::atomic<uint64_t> renders_{0};
    std::atomic<int64_t> renderedAtNs_{0};  // steady clock at the end of the last callback
    std::mutex queueMutex_;
    std::vector<MixerCommand> queue_;
    std::vector<MixerCommand> applying_;
    uint64_t sequence_ = 0;
    std::array<Mirror, MixerCore::MAX_VOICES> mirrors_{};
    int groups_ = 0;
    std::vector<std::pair<uint64_t, AudioClipPtr>> retired_;
};

}  // namespace Platform
