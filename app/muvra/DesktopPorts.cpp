/*
 * Builds four short sound effects once in memory and plays them through a fixed pool of voices.
 * The constructor fills the clips and voices, then publishes the object through two global port
 * pointers, which is how the board reaches it. PlaySfx picks a clip by index and a voice by
 * availability.
 */
#include "DesktopPorts.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/services/Haptics.h"

namespace MuvraApp {
namespace {

// A decaying tone sliding from `from` to `to` hertz, with a little noise for the body of a hit.
std::shared_ptr<Platform::AudioClip> Blip(const char* name, float from, float to, float seconds, float decay,
                                          float noise) {
    const int rate = 44100;
    const int frames = static_cast<int>(seconds * rate);
    std::vector<float> data(frames);
    double phase = 0;
    uint32_t seed = 12345;
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = from + (to - from) * t / seconds;
        // Phase is summed sample by sample because the frequency changes; sin(2πft) with a moving
        // f would sweep at the wrong pitch.
        phase += 2 * M_PI * f / rate;
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed give noise from -1 up to just under 1, the same in every run
        // because the seed is fixed.
        double n = (static_cast<double>(seed >> 8) / (1 << 24)) * 2 - 1;
        // The level rises from silence to full in 2.5 ms (0.0025 × 400 = 1), which avoids a hard
        // edge at the start.
        double env = std::min(1.0, t * 400) * std::exp(-t * decay);
        data[i] = static_cast<float>(0.6 * env * (std::sin(phase) * (1 - noise) + n * noise));
    }
    return std::make_shared<Platform::AudioClip>(name, 1, rate, std::move(data));
}

}  // namespace

DesktopPorts::DesktopPorts(Platform::World& world) {
    // The position in this list is the index PlaySfx takes, so the order must not change.
    clips_ = {Blip("click", 1800, 1400, 0.05f, 60, 0.1f), Blip("loss", 180, 70, 0.6f, 6, 0.25f),
              Blip("reward", 880, 1760, 0.35f, 8, 0.0f), Blip("tick", 1200, 1200, 0.08f, 40, 0.05f)};
    auto& audio = world.Service<Platform::AudioSystem>();
    auto& pool = world.CreateObject("AudioManager");
    // The pool outlives scene changes, which keeps the raw pointers in voices_ valid.
    world.DontDestroyOnLoad(&pool);
    for (int i = 0; i < MAX_SFX_STREAM; ++i) {
        auto& voice = pool.AddChild("sfx" + std::to_string(i)).AddComponent<Platform::AudioSource>();
        voice.SetOutputAudioMixerGroup(&audio.EffectsGroup());
        voices_.push_back(&voice);
    }
    GameplayPorts::Ports::audioManager = this;
    GameplayPorts::Ports::device = this;
}

DesktopPorts::~DesktopPorts() {
    // Cleared only while it still points here, so a later instance's registration survives.
    if (GameplayPorts::Ports::audioManager == this) GameplayPorts::Ports::audioManager = nullptr;
    if (GameplayPorts::Ports::device == this) GameplayPorts::Ports::device = nullptr;
}

void DesktopPorts::PlaySfx(int index, float volume) {
    if (index < 0 || index >= static_cast<int>(clips_.size())) return;
    // -1 means the master volume alone; 0.5 gives 0.8 × 0.5 = 0.4.
    float v = volume == -1 ? masterVolume_ : masterVolume_ * volume;
    // The first idle voice; with none idle, the one furthest into its clip.
    Platform::AudioSource* chosen = nullptr;
    for (auto* voice : voices_)
        if (!voice->isPlaying()) {
            chosen = voice;
            break;
        }
    if (!chosen) {
        chosen = voices_.front();
        for (auto* voice : voices_)
            if (voice->time() > chosen->time()) chosen = voice;
        chosen->Stop();
    }
    chosen->SetClip(clips_[index]);
    chosen->SetVolume(v);
    chosen->Play();
}

void DesktopPorts::Vibrate() {
    Platform::Haptics::Get().Vibrate();
}

}  // namespace MuvraApp
