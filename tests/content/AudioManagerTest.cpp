#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessAudio.h"
#include "content/audio/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "support/HeadlessFixture.h"

using Vantu::Utils::AudioManager;

namespace {

class AudioManagerTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        Platform::HeadlessAudio::Install(world());
        for (int id = 0; id < 4; ++id)
            sounds.cachedSound.push_back(
                Platform::AudioClip::Tone("sfx" + std::to_string(id), 440.0f + 100 * id, 10.0f, 800));
        host.SetFramesPerSecond(10);  // 0.1 s frames keep positions round
    }
    // The voice now holding `clip`, or -1.
    int VoiceWith(const Platform::AudioClipPtr& clip) const {
        for (size_t i = 0; i < sounds.sfxPlayers.size(); ++i)
            if (sounds.sfxPlayers[i]->clip() == clip) return static_cast<int>(i);
        return -1;
    }
    AudioManager& sounds = AudioManager::Instance();
};

}  // namespace

TEST_F(AudioManagerTest, FirstPlayCreatesThePoolAndUsesTheFirstIdleVoice) {
    EXPECT_FALSE(sounds.isInitialized);
    sounds.PlaySfx(0);
    ASSERT_TRUE(sounds.isInitialized);
    ASSERT_EQ(sounds.sfxPlayers.size(), 5u);
    EXPECT_TRUE(sounds.sfxPlayers[0]->isPlaying());
    sounds.PlaySfx(1);
    EXPECT_TRUE(sounds.sfxPlayers[1]->isPlaying());
    EXPECT_FALSE(sounds.sfxPlayers[2]->isPlaying());
}

// Five sound effects start at the given frames (0.1 s apart) and take the voices in order; at
// `restartFrame` the listed voices are stopped and given a new sound, which starts them from zero.
struct ReuseCase {
    const char* name;
    std::vector<int> startFrames;
    int restartFrame;
    std::vector<int> restartVoices;
    int reused;
};

class AudioManagerReuse : public AudioManagerTest, public testing::WithParamInterface<ReuseCase> {};

TEST_P(AudioManagerReuse, SixthSoundTakesTheVoiceThatHasPlayedLongest) {
    const auto& c = GetParam();
    int frame = 0;
    auto stepTo = [&](int target) {
        host.Step(target - frame);
        frame = target;
    };
    for (int startAt : c.startFrames) {
        stepTo(startAt);
        sounds.PlaySfx(1);
    }
    stepTo(c.restartFrame);
    for (int voice : c.restartVoices) {
        sounds.sfxPlayers[voice]->Stop();
        sounds.PlaySfx(2);
        ASSERT_EQ(sounds.sfxPlayers[voice]->clip(), sounds.cachedSound[2]);
    }
    for (auto* v : sounds.sfxPlayers) ASSERT_TRUE(v->isPlaying());

    sounds.PlaySfx(3);
    EXPECT_EQ(VoiceWith(sounds.cachedSound[3]), c.reused);
    EXPECT_TRUE(sounds.sfxPlayers[c.reused]->isPlaying());
    EXPECT_FLOAT_EQ(sounds.sfxPlayers[c.reused]->time(), 0.0f);  // from the beginning of the new clip
}

INSTANTIATE_TEST_SUITE_P(
    Voices, AudioManagerReuse,
    testing::Values(ReuseCase{"OldestFirst", {0, 2, 4, 6, 8}, 8, {}, 0},
                    ReuseCase{"OldestInTheMiddle", {0, 0, 0, 0, 0}, 5, {0, 1, 3, 4}, 2},
                    ReuseCase{"TieGoesToTheEarlierVoice", {0, 0, 0, 0, 0}, 4, {0, 2, 4}, 1},
                    ReuseCase{"NoneHasMovedYet", {0, 0, 0, 0, 0}, 0, {}, 0}),
    [](const testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, VolumeArgumentScalesTheMasterVolume) {
    sounds.SetVolume(0.8f);
    struct Case {
        float argument;
        float expected;
    };
    const Case cases[] = {{-1.0f, 0.8f}, {1.0f, 0.8f}, {0.5f, 0.4f}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        sounds.PlaySfx(0, cases[i].argument);
        EXPECT_FLOAT_EQ(sounds.sfxPlayers[i]->volume(), cases[i].expected) << cases[i].argument;
    }
    sounds.SetVolume(0.3f);  // reaches every voice once they exist
    for (auto* v : sounds.sfxPlayers) EXPECT_FLOAT_EQ(v->volume(), 0.3f);
}

TEST_F(AudioManagerTest, MutingSilencesLaterSoundsAndLetsPlayingOnesFinish) {
    sounds.PlaySfx(2);
    sounds.MuteSFX = true;
    sounds.PlaySfx(0);
    EXPECT_TRUE(sounds.sfxPlayers[0]->isPlaying());
    EXPECT_EQ(sounds.sfxPlayers[0]->clip(), sounds.cachedSound[2]);
    EXPECT_FALSE(sounds.sfxPlayers[1]->isPlaying());
}

TEST_F(AudioManagerTest, UnknownIdsPlayNothingAndStopSfxStopsEveryVoice) {
    sounds.PlaySfx(-1);
    sounds.PlaySfx(4);
    for (auto* v : sounds.sfxPlayers) EXPECT_FALSE(v->isPlaying());
    sounds.PlaySfx(0);
    sounds.PlaySfx(1);
    sounds.StopSfx(3);
    for (auto* v : sounds.sfxPlayers) EXPECT_FALSE(v->isPlaying());
}

// Run under the asan preset, a play, stop or volume change through the lost voice is a reported use
// after free.
TEST_F(AudioManagerTest, AVoiceObjectDestroyedOnItsOwnLeavesThePoolAndTheOthersPlayOn) {
    sounds.Initialize();
    Platform::GameObject* second = sounds.gameObject().FindChild("SFX1");
    Platform::GameObject* fourth = sounds.gameObject().FindChild("SFX3");
    ASSERT_TRUE(second && fourth);
    world().DestroyImmediate(second);  // deleted at once
    world().Destroy(fourth);           // goes at the end of the frame; already out of the pool

    for (int n = 0; n < 4; ++n) sounds.PlaySfx(n % 4);
    ASSERT_EQ(sounds.sfxPlayers.size(), 3u);
    for (auto* voice : sounds.sfxPlayers) {
        EXPECT_NE(voice->gameObject().name(), "SFX1");
        EXPECT_NE(voice->gameObject().name(), "SFX3");
        EXPECT_TRUE(voice->isPlaying());
    }
    // The fourth sound took over the voice that had played longest.
    EXPECT_EQ(sounds.sfxPlayers[0]->clip(), sounds.cachedSound[3]);
    host.Step();
    sounds.SetSFXVolume(0.5f);
    sounds.StopSfx(0);
    for (auto* voice : sounds.sfxPlayers) {
        EXPECT_FALSE(voice->isPlaying());
        EXPECT_FLOAT_EQ(voice->volume(), 0.5f);
    }
}
