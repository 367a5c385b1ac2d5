/*
 * Tests the helper that carries the game's advertisement requests to the mediation service, with
 * the local service standing behind it. A test makes a request, steps the host until the panel is
 * showing, plays or closes it, and then looks at the answers, the music and the log. A callback
 * can hear true, false or nothing: true after a watched video, false when no video is available,
 * and nothing when the player is offline, the video fails to show or it is closed early.
 */
#include "meta/ads/IronSourceMediationHelper.h"

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/app/AppEvents.h"
#include "support/CaseName.h"

namespace MuvraTest {
namespace {

using Helper = Vantu::Keyfall::IronSourceMediationHelper;
using Mode = Platform::LocalAdMediation::Mode;

TEST_F(AdsTest, InitializeStartsBothUnitsWithTheConfiguredKeyAndLoadsEveryPlacement) {
    EXPECT_TRUE(helper->initialized());
    EXPECT_EQ(ads->appKey(), APP_KEY);
    EXPECT_TRUE(ads->unitStarted("rewardedvideo"));
    EXPECT_TRUE(ads->unitStarted("interstitial"));
    EXPECT_TRUE(ads->adaptersDebug());
    EXPECT_TRUE(ads->IsInterstitialReady());
    EXPECT_TRUE(helper->isVideoAvailable());
}

// One key and whether it is accepted. The cases around the rule are seven and nine characters, and
// eight with a final 'z'; both letter cases pass.
struct KeyCase {
    const char* name;
    const char* key;
    bool valid;
};
class AppKeyRule : public AdsTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(AppKeyRule, OnlyEightHexadecimalCharactersStartTheService) {
    // The fixture's helper has already been initialized with a good key, so it is destroyed at
    // once. The new key and a fresh service must both be in place before Initialize runs on the
    // next instance, or the result would reflect the earlier setup.
    world().DestroyImmediate(&helper->gameObject());
    Vantu::Keyfall::GameManager::Instance().configs->adsAppKey = GetParam().key;
    auto fresh = std::make_shared<Platform::LocalAdMediation>(world());
    world().Service<Platform::AdMediationSlot>().Install(fresh);
    Helper& again = Helper::Instance();
    again.Initialize();
    host.Step(3);
    EXPECT_EQ(again.initialized(), GetParam().valid);
    EXPECT_EQ(again.isVideoAvailable(), GetParam().valid);
    EXPECT_EQ(fresh->unitStarted("rewardedvideo"), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Keys, AppKeyRule,
                         testing::Values(KeyCase{"lower case", "9c2e47b1", true},
                                         KeyCase{"upper case", "9C2E47B1", true}, KeyCase{"empty", "", false},
                                         KeyCase{"seven", "9c2e47b", false},
                                         KeyCase{"nine", "9c2e47b1a", false},
                                         KeyCase{"not hexadecimal", "9c2e47bz", false}),
                         NameField{});

TEST_F(AdsTest, AWatchedVideoAnswersTrueOnceWithTheMusicMutedWhileItPlays) {
    // The music has to be playing and unmuted beforehand, so that the mute seen during the video
    // and its removal afterwards can both be put down to the advertisement.
    music->Play();
    Answers answers;
    helper->ShowContinueGameRewardedAD(answers.Callback());
    host.Step(2);
    ASSERT_TRUE(ads->showing());
    EXPECT_EQ(ads->panel()->placement(), Helper::PLACEMENT_CONTINUE_SONG);
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(log.Contains("Music Muted"));
    EXPECT_EQ(answers.trues + answers.falses, 0) << "no answer before the video has played";
    PlayToTheEnd();
    EXPECT_EQ(answers.trues, 1);
    EXPECT_EQ(answers.falses, 0);
    EXPECT_FALSE(music->mute());
    EXPECT_TRUE(log.Contains("Music UnMuted"));
    EXPECT_FALSE(helper->hasPendingResult());
    // The reload after a close takes some frames, so availability is checked only after a few more
    // steps.
    host.Step(4);
    EXPECT_TRUE(helper->isVideoAvailable()) << "the next video is loaded after the close";
}

TEST_F(AdsTest, EveryPlacementShowsTheVideoOfItsOwnName) {
    using Answer = std::function<void(bool)>;
    // Pairs a show method with the placement name its panel must report. Wrapping the calls in one
    // function type lets a single loop cover all four.
    struct Placement {
        std::function<void(Helper&, Answer)> show;
        const char* name;
    };
    const Placement placements[] = {
        {[](Helper& h, Answer a) { h.ShowContinueGameRewardedAD(std::move(a)); },
         Helper::PLACEMENT_CONTINUE_SONG},
        {[](Helper& h, Answer a) { h.ShowGetFreeDiamondsRewardedAD(std::move(a)); },
         Helper::PLACEMENT_FREE_DIAMONDS},
        {[](Helper& h, Answer a) { h.ShowSurpriseGiftRewardedAD(std::move(a)); },
         Helper::PLACEMENT_SURPRISE_GIFT},
        {[](Helper& h, Answer a) { h.ShowAdforLockedSong(std::move(a)); }, Helper::PLACEMENT_LOCKED_SONG},
    };
    for (const auto& [show, name] : placements) {
        Answers answers;
        show(*helper, answers.Callback());
        host.Step(2);
        ASSERT_TRUE(ads->showing()) << name;
        EXPECT_EQ(ads->panel()->placement(), name);
        PlayToTheEnd();
        EXPECT_EQ(answers.trues, 1) << name;
        // Gives the next video time to load; without it the following round could find none
        // available and be answered false.
        host.Step(4);
    }
}

// Both requests come before any frame is stepped, so the second arrives while the first is still
// waiting. It replaces the first callback without answering it, and no second video is queued.
TEST_F(AdsTest, TwoRequestsInARowOnlyTheSecondCallbackHearsTheResult) {
    Answers first, second;
    helper->ShowSurpriseGiftRewardedAD(first.Callback());
    helper->ShowSurpriseGiftRewardedAD(second.Callback());
    PlayToTheEnd();
    EXPECT_EQ(first.trues + first.falses, 0);
    EXPECT_EQ(second.trues, 1);
    EXPECT_EQ(second.falses, 0);
    EXPECT_EQ(ads->shownCount(), 1) << "one video plays for the two touches";
}

TEST_F(AdsTest, NoVideoAvailableAnswersFalseAtOnceAndSaysSo) {
    ads->SetMode(Mode::Unavailable);
    Answers answers;
    helper->ShowGetFreeDiamondsRewardedAD(answers.Callback());
    // Checked before the host steps, which proves that the answer comes from inside the call. A
    // caller must therefore be ready for its callback to run before the show method returns.
    EXPECT_EQ(answers.falses, 1) << "answered within the call";
    EXPECT_TRUE(log.Contains("RU-IronSourceMediationHelper :Rewardvideonotavailable"));
    host.Step(3);
    EXPECT_FALSE(ads->showing());
    EXPECT_EQ(answers.trues, 0);
}

// Being offline differs from having no video: the callback does not even hear false, and the
// interstitial request stops before its log line.
TEST_F(AdsTest, WithoutAConnectionARequestDoesNothingAtAll) {
    online = false;
    Answers answers;
    helper->ShowAdforLockedSong(answers.Callback());
    helper->ShowGameOverinterstitialAd();
    host.Step(3);
    EXPECT_FALSE(ads->showing());
    EXPECT_EQ(answers.trues + answers.falses, 0);
    EXPECT_FALSE(helper->hasPendingResult());
    EXPECT_FALSE(log.Contains("ShowInterstitial()"));
}

// A failed show gives neither true nor false, so a caller cannot count on its callback to learn
// that the attempt is over. The mute is still undone, and the logged line carries the error's code
// and text twice.
TEST_F(AdsTest, AVideoThatFailsToShowLeavesTheCallerUnansweredAndTheMusicOn) {
    ads->SetMode(Mode::FailToShow);
    music->Play();
    Answers answers;
    helper->ShowContinueGameRewardedAD(answers.Callback());
    host.Step(3);
    EXPECT_FALSE(ads->showing());
    EXPECT_EQ(answers.trues + answers.falses, 0);
    EXPECT_FALSE(music->mute());
    EXPECT_TRUE(
        log.Contains("-------------->>> 520: The advertisement failed to play    520    "
                     "The advertisement failed to play"));
    EXPECT_TRUE(log.Contains("Music UnMuted"));
}

TEST_F(AdsTest, AVideoClosedBeforeItsEndEarnsNothingAndGivesTheMusicBack) {
    music->Play();
    Answers answers;
    helper->ShowSurpriseGiftRewardedAD(answers.Callback());
    host.Step(2);
    ASSERT_TRUE(ads->showing());
    // One second is enough for the video to be under way but not finished, so the tap on the close
    // button comes before any reward is earned.
    host.StepSeconds(1);
    EXPECT_TRUE(host.TapObject("adCloseButton"));
    host.Step(2);
    EXPECT_FALSE(ads->showing());
    EXPECT_EQ(answers.trues + answers.falses, 0);
    EXPECT_FALSE(music->mute());
}

// The helper has to bring back the mute state it found. Unmuting regardless after the close would
// override the player's own choice.
TEST_F(AdsTest, AVoiceThePlayerMutedStaysMutedAfterTheAdvertisement) {
    music->SetMute(true);
    helper->ShowContinueGameRewardedAD([](bool) {});
    host.Step(2);
    PlayToTheEnd();
    EXPECT_TRUE(music->mute());
}

TEST_F(AdsTest, InterstitialNotReadyShowsNothingAndSaysSo) {
    ads->SetMode(Mode::Unavailable);
    helper->ShowGameOverinterstitialAd();
    host.Step(3);
    EXPECT_FALSE(ads->showing());
    EXPECT_TRUE(log.Contains("RU-IronSourceMediationHelper :ShowInterstitial()"));
    EXPECT_TRUE(log.Contains("RU-IronSourceMediationHelper :Interstitialnotavailable"));
}

TEST_F(AdsTest, AnInterstitialPlaysMutedClosesItselfAndTheNextOneIsLoaded) {
    music->Play();
    helper->ShowGameOverinterstitialAd();
    host.Step(2);
    ASSERT_TRUE(ads->showing());
    EXPECT_TRUE(music->mute());
    EXPECT_FALSE(ads->IsInterstitialReady()) << "one load, one show";
    PlayToTheEnd();
    EXPECT_FALSE(music->mute());
    EXPECT_TRUE(ads->IsInterstitialReady()) << "loaded again when it closed";
}

TEST_F(AdsTest, PausingTheAppStopsTheAdvertisementsCountdown) {
    helper->ShowContinueGameRewardedAD([](bool) {});
    host.Step(2);
    ASSERT_TRUE(ads->showing());
    // Taken before the pause and compared after ten simulated seconds. Once the app resumes, the
    // same video must still be able to run to its end and close.
    const float left = ads->panel()->secondsLeft();
    world().Service<Platform::AppEvents>().RaisePause(true);
    EXPECT_TRUE(ads->paused());
    host.StepSeconds(10);
    ASSERT_TRUE(ads->showing());
    EXPECT_FLOAT_EQ(ads->panel()->secondsLeft(), left);
    world().Service<Platform::AppEvents>().RaisePause(false);
    PlayToTheEnd();
    EXPECT_FALSE(ads->showing());
}

}  // namespace
}  // namespace MuvraTest
