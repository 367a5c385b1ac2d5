// The mixer as heard: tempo and key of a tone through rate and "bgPitch", and voice behaviour that the
// headless output and the real mixer share.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "backends/headless/HeadlessAudio.h"
#include "backends/sdl/audio/SdlAudio.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/resources/Resources.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Platform;

namespace {

// Frames per second of the mixer's output. Measure divides frame counts by it to get seconds, and
// the Mixer case multiplies seconds by it to know how many frames to render.
constexpr int kRate = SdlAudio::SAMPLE_RATE;

// Renders until the voice has stopped and the shifter's tail has drained; returns the left channel.
std::vector<float> RenderUntilSilent(SdlAudio& audio, AudioSource& source) {
    std::vector<float> left;
    std::vector<float> block(SdlAudio::BUFFER_FRAMES * 2);
    int silentBlocks = 0;
    // The voice stops before the shifter has given out its last sound, so 40 further blocks are
    // rendered after isPlaying turns false. The ten-second cap ends the loop even if the voice
    // never stops; the duration check then fails instead of the test hanging.
    while (silentBlocks < 40 && left.size() < size_t(kRate) * 10) {
        audio.RenderOffline(block.data(), SdlAudio::BUFFER_FRAMES);
        // The block is interleaved stereo, so the left channel sits at the even indices.
        for (int i = 0; i < SdlAudio::BUFFER_FRAMES; ++i) left.push_back(block[2 * i]);
        // Silence is judged by the voice's state and not by the samples; a voice still playing
        // sets the count back to zero.
        silentBlocks = source.isPlaying() ? 0 : silentBlocks + 1;
    }
    return left;
}

struct Heard {
    double seconds;  // from the first to the last loud sample
    double hertz;    // from upward zero crossings well inside the sound
};

// Takes length and frequency from the samples alone, so the result does not depend on what the
// source reports about itself. A sample is loud above 0.1 in magnitude, which keeps a faint tail
// out of the length.
Heard Measure(const std::vector<float>& s) {
    size_t first = 0, last = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > 0.1f) {
            if (!first) first = i;
            last = i;
        }
    // Drops 0.2 s at each end, where the start and the shifter's tail could disturb the period.
    // The sound must therefore be longer than 0.4 s; the shortest case, 2.0 / 1.2 = 1.67 s, leaves
    // about 1.27 s to count in.
    size_t from = first + kRate / 5, to = last - kRate / 5;
    double t0 = -1, t1 = -1;
    int crossings = 0;
    for (size_t i = from; i + 1 < to; ++i) {
        if (s[i] < 0 && s[i + 1] >= 0) {
            // Places the crossing between two samples by linear interpolation: with s[i] = -0.01
            // and s[i + 1] = 0.03 the fraction is -0.01 / -0.04 = 0.25, so t = i + 0.25. Whole
            // indices would blur the two end times the frequency rests on.
            double t = i + s[i] / (s[i] - s[i + 1]);
            if (t0 < 0) t0 = t;
            t1 = t;
            ++crossings;
        }
    }
    // n crossings enclose n - 1 periods: 441 crossings whose first and last lie one second apart
    // mean 440 Hz. At least two crossings are needed for a span to divide by.
    return {double(last - first) / kRate, (crossings - 1) / ((t1 - t0) / kRate)};
}

// One setting and what should be heard of the two-second 440 Hz tone: seconds is 2.0 / rate and
// hertz is 440 * rate * bgPitch. At rate 1.2, a bgPitch of 1 / 1.2 cancels the rise and gives 440,
// while 1.0 leaves 528.
struct StretchCase {
    const char* name;
    float rate;
    float bgPitch;
    double seconds;
    double hertz;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it in failure messages instead of
// dumping the struct's bytes.
void PrintTo(const StretchCase& c, std::ostream* os) {
    *os << "rate " << c.rate << ", bgPitch " << c.bgPitch;
}

class MusicStretch : public MuvraTest::HeadlessTest, public testing::WithParamInterface<StretchCase> {};

TEST_P(MusicStretch, RateSetsTheTempoAndBgPitchTheKey) {
    const StretchCase c = GetParam();
    auto audio = SdlAudio::Offline();
    auto& system = world().Service<AudioSystem>();
    // The backend has to be in place before Play, because a source without an output does not
    // start.
    system.SetBackend(audio);
    auto& source = world().CreateObject("music").AddComponent<AudioSource>();
    source.SetClip(AudioClip::Tone("a440", 440, 2.0f, 44100));
    source.SetOutputAudioMixerGroup(&system.MusicGroup());
    source.SetPitch(c.rate);
    ASSERT_TRUE(system.GameMixer().SetFloat("bgPitch", c.bgPitch));
    source.Play();

    Heard heard = Measure(RenderUntilSilent(*audio, source));
    EXPECT_NEAR(heard.seconds, c.seconds, 0.03);
    // One percent is 4.4 Hz at 440, far less than the 88 Hz between the two keys, so a shifter
    // that did nothing could not pass.
    EXPECT_NEAR(heard.hertz, c.hertz, c.hertz * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Tone, MusicStretch,
                         testing::Values(StretchCase{"AsRecorded", 1.0f, 1.0f, 2.0, 440.0},
                                         StretchCase{"FasterInTheSameKey", 1.2f, 1.0f / 1.2f, 2.0 / 1.2,
                                                     440.0},
                                         // Without the shifter the faster song is also higher.
                                         StretchCase{"FasterAndHigher", 1.2f, 1.0f, 2.0 / 1.2, 528.0}),
                         MuvraTest::NameField());

// One script of voice operations against either output: both keep position and state alike.
struct OutputCase {
    const char* name;
    // Gives the World its output. It is a separate step so that a test can build its scene first
    // and install afterwards.
    std::function<void(World&)> install;
    std::function<void(World&, double)> pass;  // lets `seconds` of sound go by
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class VoiceBehaviour : public MuvraTest::HeadlessTest, public testing::WithParamInterface<OutputCase> {};

TEST_P(VoiceBehaviour, PositionFollowsRateAndStateFollowsCommands) {
    GetParam().install(world());
    auto pass = [&](double s) { GetParam().pass(world(), s); };
    auto& source = world().CreateObject("voice").AddComponent<AudioSource>();
    source.SetClip(AudioClip::Tone("t", 220, 1.0f, 48000));

    source.SetPitch(1.5f);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // At rate 1.5, 0.4 s of output moves the position by 0.6 s of clip: time() counts clip
    // seconds, not heard seconds.
    pass(0.4);
    EXPECT_NEAR(source.time(), 0.6, 0.02);

    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    pass(0.3);
    EXPECT_NEAR(source.time(), 0.6, 0.02);
    source.UnPause();
    // Back to normal rate, so the next 0.2 s adds 0.2 to the held 0.6. Had the pause let time run
    // on, or the old rate stayed, the 0.8 below would be missed.
    source.SetPitch(1.0f);
    pass(0.2);
    EXPECT_NEAR(source.time(), 0.8, 0.02);

    // Off the end of a clip that does not loop: stopped, back at the start.
    pass(0.4);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.0, 1e-6);

    // A position set while stopped is where Play starts; a looping voice wraps.
    source.SetTime(0.9f);
    source.SetLoop(true);
    source.Play();
    // 0.9 + 0.3 = 1.2 in a one-second clip, which wraps to 0.2.
    pass(0.3);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2, 0.02);

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_P(VoiceBehaviour, ScenesBuiltBeforeTheOutputArrivesStillPlay) {
    auto& source = world().CreateObject("early").AddComponent<AudioSource>();
    source.SetClip(AudioClip::Tone("t", 220, 1.0f, 48000));
    source.SetLoop(true);
    source.Play();  // no output yet: nothing happens, nothing breaks
    EXPECT_FALSE(source.isPlaying());
    GetParam().install(world());
    // Play must be called again, since the call made without an output left the source not
    // playing. The 1.25 s that follow take the looping one-second clip once round and on to 0.25.
    source.Play();
    GetParam().pass(world(), 1.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, VoiceBehaviour,
    testing::Values(OutputCase{"Headless", [](World& w) { HeadlessAudio::Install(w); },
                               [](World& w, double s) {
                                   // Frames of the World carry the voices along.
                                   for (int i = 0; i < int(std::lround(s * 100)); ++i) {
                                       // Each pass is a frame of 0.01 s, with input opened before
                                       // the Tick. Rounding the frame count keeps a product such
                                       // as 28.999… from losing a frame.
                                       w.input().BeginFrame();
                                       w.Tick(0.01);
                                   }
                               }},
                    OutputCase{"Mixer",
                               [](World& w) { w.Service<AudioSystem>().SetBackend(SdlAudio::Offline()); },
                               [](World& w, double s) {
                                   // The cast holds because this case's install put an SdlAudio
                                   // there. Sound passes here by rendering alone; the World is not
                                   // ticked.
                                   auto* audio = static_cast<SdlAudio*>(w.Service<AudioSystem>().backend());
                                   std::vector<float> out(size_t(std::lround(s * kRate)) * 2);
                                   audio->RenderOffline(out.data(), int(out.size() / 2));
                               }}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

TEST(AudioMixer, OnlyExposedParametersAreSettable) {
    MuvraTest::LogCapture log;
    World world;
    auto& mixer = world.Service<AudioSystem>().GameMixer();
    float value = 0;
    EXPECT_TRUE(mixer.GetFloat("bgPitch", value));
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(mixer.SetFloat("bgPitch", 1.0f / 1.2f));
    EXPECT_TRUE(mixer.GetFloat("bgPitch", value));
    EXPECT_FLOAT_EQ(value, 1.0f / 1.2f);
    EXPECT_FALSE(mixer.SetFloat("musicVolume", 0.5f));
    EXPECT_FALSE(mixer.GetFloat("musicVolume", value));
    // A shifter cannot run at zero; the last good value stays.
    EXPECT_FALSE(mixer.SetFloat("bgPitch", 0.0f));
    // GetFloat is asked again after the refused SetFloat to show that the refusal left 1 / 1.2 in
    // place.
    EXPECT_TRUE(mixer.GetFloat("bgPitch", value));
    EXPECT_FLOAT_EQ(value, 1.0f / 1.2f);
}

struct FormatCase {
    const char* extension;
    int format;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.extension;
}

class ClipDecoding : public testing::TestWithParam<FormatCase> {};

TEST_P(ClipDecoding, ReadsWhatWasWrittenWithRateChannelsAndLength) {
    const MuvraTest::TempDirectory folder;
    const auto& dir = folder.path();
    const std::string path = (dir / (std::string("tone.") + GetParam().extension)).string();
    auto tone = AudioClip::Tone("tone", 330, 0.5f, 22050, 2);
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = GetParam().format;
    // The open can fail if the libsndfile in use cannot write this format. There is no handle to
    // ask then, so sf_strerror takes null and reports the last open error.
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // sf_writef_float counts frames, not single floats: half a second at 22050 is 11025 frames, or
    // 22050 floats in stereo.
    sf_writef_float(f, tone->data().data(), tone->samples());
    // Closing finishes the header and writes what the encoder still holds, so it must come before
    // the file is read back.
    sf_close(f);

    SndfileClipLoader loader;
    std::string error;
    auto clip = loader.LoadFile(path, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.5, 0.01);

    // The same bytes from memory, as a download hands them over.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> bytes(std::filesystem::file_size(path));
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
    std::fclose(in);
    auto fromMemory = loader.LoadBytes(bytes, "song", error);
    ASSERT_NE(fromMemory, nullptr) << error;
    EXPECT_EQ(fromMemory->samples(), clip->samples());
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipDecoding,
                         testing::Values(FormatCase{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                                         FormatCase{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                                         FormatCase{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                                         FormatCase{"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                             return std::string(info.param.extension);
                         });

TEST(ClipDecoding, GarbageIsRefusedWithAReason) {
    SndfileClipLoader loader;
    std::string error;
    std::vector<uint8_t> junk(300, 0x5a);
    EXPECT_EQ(loader.LoadBytes(junk, "junk", error), nullptr);
    // Checked before LoadFile is called with the same string, so the reason can only come from
    // LoadBytes.
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(loader.LoadFile("/nonexistent/song.ogg", error), nullptr);
}

}  // namespace

namespace {

TEST(ClipDecoding, BuiltInSongsAreFoundByTheirResourcePath) {
    MuvraTest::TempDirectory assets;
    std::filesystem::create_directories(assets.path() / "songs" / "wav");
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    auto tone = AudioClip::Tone("t", 440, 0.25f);
    SNDFILE* f = sf_open((assets.path() / "songs" / "wav" / "abc.wav").string().c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    sf_writef_float(f, tone->data().data(), tone->samples());
    sf_close(f);
    // The root is static and outlives this test's World, hence the ResetRoot at the end: later
    // tests must not look in the temporary folder.
    Resources::SetRoot(assets.path());
    MuvraTest::LogCapture log;
    World world;
    auto& audio = world.Service<AudioSystem>();
    // The same path succeeds once a loader is set, so this failure must not be remembered.
    EXPECT_EQ(audio.LoadResourceClip("songs/wav/abc"), nullptr) << "no loader installed yet";
    audio.SetLoader(std::make_shared<SndfileClipLoader>());
    auto clip = audio.LoadResourceClip("songs/wav/abc");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.25, 0.001);
    EXPECT_EQ(audio.LoadResourceClip("songs/wav/missing"), nullptr);
    EXPECT_EQ(audio.LoadResourceClip("../songs/wav/abc"), nullptr);
    EXPECT_TRUE(log.Contains("No audio resource songs/wav/missing"));
    Resources::ResetRoot();
}

}  // namespace

namespace {

TEST(AudioMixer, AClipLetGoIsFreedOnTheGameThreadOnlyAfterTheMixerLetGo) {
    auto audio = SdlAudio::Offline();
    AudioVoiceId voice = audio->CreateVoice();
    // A weak pointer watches the clip without keeping it alive. Once the inner scope ends, only
    // the audio side still owns it.
    std::weak_ptr<const AudioClip> first;
    {
        auto clip = AudioClip::Tone("first", 220, 1.0f, 48000);
        first = clip;
        audio->SetClip(voice, clip);
    }
    audio->Play(voice);
    std::vector<float> out(512 * 2);
    audio->RenderOffline(out.data(), 512);
    audio->SetClip(voice, AudioClip::Tone("second", 330, 1.0f, 48000));
    // The mixer has not seen the change yet: the first clip must still be there for it.
    EXPECT_FALSE(first.expired());
    // This render lets the mixer take up the second clip and let go of the first. Releasing memory
    // is left to the game thread, so the clip must outlast the render.
    audio->RenderOffline(out.data(), 512);
    EXPECT_FALSE(first.expired()) << "freed with no command from the game thread in between";
    audio->SetVolume(voice, 0.5f);  // any later command collects what the mixer has let go of
    EXPECT_TRUE(first.expired());
}

}  // namespace
