/*
 * Drives the landing screen's music button on a headless host and checks what a press, a play
 * request and a stop request do to the voice, the sprite and the stored MusicState. The first
 * fixture puts one voice on a plain object named AudioManager; the second starts the real manager,
 * so that finding the voice and keeping it apart from the effect voices are covered too. In both,
 * the button's fields are set first, then host.Step() lets it take its voice, and only then is
 * music requested.
 */
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/HeadlessAudio.h"
#include "content/audio/AudioManager.h"
#include "content/audio/UiMusicControll.h"
#include "platform/audio/AudioClip.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using Platform::PlayerPrefs;
using Vantu::Keyfall::UiMusicControll;

namespace {

struct Landing : Vantu::Keyfall::LandingMusicSource {
    std::string CurrentMusicName() const override { return "landing_theme"; }
};

class UiMusicControllTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        // The directory is set through a static call, so it is pointed at this test's own folder
        // before a button exists to read MusicState from it.
        PlayerPrefs::SetDirectory(prefsDir.path());
        Platform::HeadlessAudio::Install(world());
        // The object's name matters: the button looks its voice up by it during the first step, so
        // the voice has to exist before MakeButton() runs.
        voice = &world().CreateObject("AudioManager").AddComponent<Platform::AudioSource>();
    }
    // The static setting outlives the fixture, so it is moved off the folder the test wrote to
    // before the members are destroyed.
    void TearDown() override { PlayerPrefs::SetDirectory(otherDir.path()); }

    // A music button as the landing screen has it, with music started the way the screen starts it.
    UiMusicControll& MakeButton() {
        auto& object = world().CreateObject("btnMusic");
        auto& look = object.AddComponent<Platform::SpriteRenderer>();
        auto& button = object.AddComponent<UiMusicControll>();
        button.Buttonsprite = &look;
        button.OnSprite = "music_on";
        button.OffSprite = "music_off";
        button.LandindSceneController = &landing;
        button.backgroundMusicClip = clip;
        host.Step();  // Start: takes the voice and shows the stored state
        // Requested whatever the stored state is: with MusicState 0 the voice stays silent, which
        // the first test checks.
        button.PlayBGM("landing_theme");
        return button;
    }

    MuvraTest::TempDirectory prefsDir;
    MuvraTest::TempDirectory otherDir;
    Landing landing;
    Platform::AudioClipPtr clip = Platform::AudioClip::Tone("menu", 220.0f, 30.0f, 800);
    Platform::AudioSource* voice = nullptr;
};

}  // namespace

TEST_F(UiMusicControllTest, CreatedButtonTakesTheAudioManagerVoiceAndShowsTheStoredState) {
    // Has to be stored before MakeButton(), since the button reads the state in its first step.
    PlayerPrefs::SetInt("MusicState", 0);
    auto& button = MakeButton();
    EXPECT_EQ(button.backgroundMusicSource, voice);
    EXPECT_FALSE(button.isMusicOn);
    EXPECT_EQ(button.Buttonsprite->sprite, Platform::Sprite("music_off"));
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_TRUE(log.Contains("Music State play0"));
}

TEST_F(UiMusicControllTest, SwitchingOffStopsAtOnceAndSwitchingOnRestartsFromTheBeginning) {
    auto& button = MakeButton();
    // No MusicState was stored here, so this also shows that a missing value counts as music on.
    ASSERT_TRUE(voice->isPlaying());
    EXPECT_EQ(voice->clip(), clip);
    EXPECT_TRUE(voice->loop());
    EXPECT_FLOAT_EQ(voice->volume(), 0.7f);
    EXPECT_EQ(button.Buttonsprite->sprite, Platform::Sprite("music_on"));
    // Moves playback away from the beginning, so that the later check for time 0 tells a restart
    // from a resume.
    host.StepSeconds(2.0);

    button.OnMusicButtonPressed();
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FALSE(button.IsBGMusicPlaying);
    // The fallback is the opposite of the expected value, here and after the second press, so a
    // state that was not written at all fails the check.
    EXPECT_EQ(PlayerPrefs::GetInt("MusicState", 1), 0);
    EXPECT_EQ(button.Buttonsprite->sprite, Platform::Sprite("music_off"));
    EXPECT_TRUE(log.Contains("Mute Bgm"));

    button.OnMusicButtonPressed();
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_FLOAT_EQ(voice->time(), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicState", 0), 1);
    EXPECT_EQ(button.Buttonsprite->sprite, Platform::Sprite("music_on"));
    EXPECT_TRUE(log.Contains("UnMute Bgm"));
}

TEST_F(UiMusicControllTest, OnlyTheGameScreenSilencesTheMenuMusicAndOnlyWhileMusicIsOn) {
    auto& button = MakeButton();
    button.StopBGM("Shop");
    EXPECT_TRUE(voice->isPlaying());
    button.StopBGM();  // the player has not switched music off
    EXPECT_TRUE(voice->isPlaying());

    button.StopBGM("MainGame");
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FALSE(button.IsBGMusicPlaying);

    button.PlayBGM("landing_theme");
    ASSERT_TRUE(voice->isPlaying());
    // Written straight to the preferences, because a press would stop the voice as well. No step
    // follows, so StopBGM() has to look at the stored state when it is called.
    PlayerPrefs::SetInt("MusicState", 0);  // off, yet the voice still plays: the request changes nothing
    button.StopBGM("MainGame");
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_TRUE(button.IsBGMusicPlaying);
}

namespace {

// The game's own sound manager, not a stand-in object: the button finds its voice by the name.
class MenuMusicThroughTheManager : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        PlayerPrefs::SetDirectory(prefsDir.path());
        Platform::HeadlessAudio::Install(world());
        // Comes before the step below, in which the button searches for the manager's voice.
        Vantu::Utils::AudioManager::Instance().Initialize();
        auto& object = world().CreateObject("btnMusic");
        button = &object.AddComponent<UiMusicControll>();
        button->LandindSceneController = &landing;
        button->backgroundMusicClip = clip;
        host.Step();
    }
    void TearDown() override { PlayerPrefs::SetDirectory(otherDir.path()); }

    MuvraTest::TempDirectory prefsDir;
    MuvraTest::TempDirectory otherDir;
    Landing landing;
    Platform::AudioClipPtr clip = Platform::AudioClip::Tone("menu", 220.0f, 30.0f, 800);
    UiMusicControll* button = nullptr;
};

}  // namespace

TEST_F(MenuMusicThroughTheManager, TheButtonPlaysTheMenuMusicOnTheManagersOwnVoice) {
    auto& manager = Vantu::Utils::AudioManager::Instance();
    Platform::AudioSource* own = manager.GetComponent<Platform::AudioSource>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(button->backgroundMusicSource, own);
    // A voice shared with the effects would let a sound effect replace the menu music.
    for (auto* effect : manager.sfxPlayers) EXPECT_NE(effect, own);

    button->PlayBGM("landing_theme");
    ASSERT_TRUE(own->isPlaying());
    EXPECT_EQ(own->clip(), clip);
    button->OnMusicButtonPressed();
    EXPECT_FALSE(own->isPlaying());
    button->OnMusicButtonPressed();
    EXPECT_TRUE(own->isPlaying());
    // The same text is expected in the test below, where the voice is lost, so its absence here
    // means the presses reached a real voice.
    EXPECT_FALSE(log.Contains("no voice for the menu music"));
    // Sound effects keep to their own voices.
    manager.cachedSound.push_back(clip);
    manager.PlaySfx(0);
    EXPECT_EQ(own->clip(), clip);
    EXPECT_TRUE(manager.sfxPlayers[0]->isPlaying());
}

// Run under the asan preset, a switch through the lost voice is a reported use after free.
TEST_F(MenuMusicThroughTheManager, AMenuVoiceDestroyedOnItsOwnIsLetGoAndNotPlayedThrough) {
    button->PlayBGM("landing_theme");
    auto& manager = Vantu::Utils::AudioManager::Instance();
    // Destroys the component alone. The manager's object stays, and the button still holds a
    // pointer taken before the voice went away.
    world().Destroy(manager.GetComponent<Platform::AudioSource>());
    host.Step();  // deleted at the end of the frame

    button->OnMusicButtonPressed();  // off: nothing to stop
    button->OnMusicButtonPressed();  // on: nothing to play through
    // The button has to drop its pointer by itself; keeping it would leave the next press working
    // on freed memory.
    EXPECT_EQ(button->backgroundMusicSource, nullptr);
    EXPECT_FALSE(button->IsBGMusicPlaying);
    EXPECT_TRUE(log.Contains("no voice for the menu music"));
}
