// One audio buffer (480 frames at 48 kHz, 10 ms of sound) with the song stretched through the key
// keeper and a few effect voices: the work the audio thread does per callback.
#include <benchmark/benchmark.h>

#include <vector>

#include "backends/sdl/audio/SdlAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace {

using namespace Platform;

// Times offline rendering of one buffer, with a looping song and four looping effect voices routed
// through the mixer groups; the argument picks the stretched song (nonzero) or the plain one, so
// the two results differ by the cost of stretching.
void BM_AudioCallback(benchmark::State& state) {
    const bool stretched = state.range(0) != 0;
    World world;
    auto audio = SdlAudio::Offline();
    auto& system = world.Service<AudioSystem>();
    system.SetBackend(audio);
    auto& music = world.CreateObject("music").AddComponent<AudioSource>();
    music.SetClip(AudioClip::Tone("song", 440, 60, 44100, 2));
    // The benchmark library picks the iteration count, so the sources loop to keep every timed
    // buffer full of work.
    music.SetLoop(true);
    music.SetOutputAudioMixerGroup(&system.MusicGroup());
    music.SetPitch(stretched ? 1.2f : 1.0f);
    // The two factors must stay reciprocal: 1.2 × 1/1.2 = 1, so the song runs faster but keeps its
    // key.
    system.GameMixer().SetFloat("bgPitch", stretched ? 1.0f / 1.2f : 1.0f);
    music.Play();
    std::vector<AudioSource*> effects;
    for (int i = 0; i < 4; ++i) {
        auto& fx = world.CreateObject("fx").AddComponent<AudioSource>();
        fx.SetClip(AudioClip::Tone("fx", 880 + 110 * i, 30, 22050, 1));
        fx.SetLoop(true);
        fx.SetOutputAudioMixerGroup(&system.EffectsGroup());
        fx.Play();
    }
    // Two floats per frame: 480 frames need 960.
    std::vector<float> out(SdlAudio::BUFFER_FRAMES * 2);
    for (int i = 0; i < 50; ++i)
        audio->RenderOffline(out.data(), SdlAudio::BUFFER_FRAMES);  // warm the stretcher
    for (auto _ : state) {
        audio->RenderOffline(out.data(), SdlAudio::BUFFER_FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    // Dividing as double keeps the fraction: 480 / 48000 = 0.01 s, shown as 10 ms, the time a
    // callback must stay under.
    const double period = double(SdlAudio::BUFFER_FRAMES) / SdlAudio::SAMPLE_RATE;
    state.counters["period_ms"] = period * 1000;
}
BENCHMARK(BM_AudioCallback)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
