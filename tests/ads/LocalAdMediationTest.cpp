/*
 * Checks the local advertisement service by itself, mostly through the exact sequence of events it
 * raises. The LocalAds fixture starts both units, loads a video and an interstitial and then
 * empties the record, so a test compares only what its own calls caused. Frames must be stepped
 * between a call and its check, because loading, showing and closing are spread over time. The
 * AdsVariable cases instead construct a service of their own after setting the environment
 * variable that picks its mode.
 */
#include "backends/local/LocalAdMediation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backends/local/LocalAdPanel.h"
#include "platform/ui/UICanvas.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"

namespace MuvraTest {
namespace {

using Platform::LocalAdMediation;
using Strings = std::vector<std::string>;

// Every event, in the order the service raised it.
class RecordingListener : public Platform::AdMediationListener {
public:
    // Error codes and placement names are written into the text, such as "show failed 520" or
    // "rewarded placement_a", so one comparison covers both order and content.
    Strings events;
    void OnRewardedVideoAdOpened() override { events.push_back("opened"); }
    void OnRewardedVideoAdClosed() override { events.push_back("closed"); }
    void OnRewardedVideoAvailabilityChanged(bool available) override {
        events.push_back(available ? "available" : "unavailable");
    }
    void OnRewardedVideoAdStarted() override { events.push_back("started"); }
    void OnRewardedVideoAdEnded() override { events.push_back("ended"); }
    void OnRewardedVideoAdRewarded(const Platform::AdPlacement& p) override {
        events.push_back("rewarded " + p.placementName);
    }
    void OnRewardedVideoAdShowFailed(const Platform::AdError& e) override {
        events.push_back("show failed " + std::to_string(e.code));
    }
    void OnInterstitialAdReady() override { events.push_back("interstitial ready"); }
    void OnInterstitialAdLoadFailed(const Platform::AdError& e) override {
        events.push_back("interstitial load failed " + std::to_string(e.code));
    }
    void OnInterstitialAdShowSucceeded() override { events.push_back("interstitial show succeeded"); }
    void OnInterstitialAdShowFailed(const Platform::AdError& e) override {
        events.push_back("interstitial show failed " + std::to_string(e.code));
    }
    void OnInterstitialAdClicked() override { events.push_back("interstitial clicked"); }
    void OnInterstitialAdOpened() override { events.push_back("interstitial opened"); }
    void OnInterstitialAdClosed() override { events.push_back("interstitial closed"); }
};

class LocalAds : public HeadlessTest {
protected:
    LocalAds() {
        // Set explicitly so that a mode variable present in the environment cannot change what
        // these tests see.
        ads.SetMode(LocalAdMediation::Mode::Available);
        ads.AddListener(&listener);
        ads.Init("9c2e47b1", "rewardedvideo");
        ads.Init("9c2e47b1", "interstitial");
        ads.LoadRewardedVideo("placement_a");
        ads.LoadInterstitial();
        host.Step(3);
        // Drops the events of starting and loading; otherwise they would lead every expected list.
        listener.events.clear();
    }
    // Steps once first so that a panel just requested can appear, and twice afterwards so that the
    // tap takes effect. A failed assertion here leaves only this helper, and the calling test goes
    // on.
    void Tap(std::string_view name) {
        host.Step();
        ASSERT_TRUE(host.TapObject(name)) << name;
        host.Step(2);
    }
    LocalAdMediation ads{world()};
    RecordingListener listener;
};

TEST_F(LocalAds, AVideoWatchedToItsEndRaisesTheEventsInAServicesOrder) {
    ads.ShowRewardedVideo("placement_a");
    // The wait is built from the service's own durations plus half a second, so changing those
    // lengths does not break the test.
    host.StepSeconds(ads.rewardedSeconds + ads.closeAfterEndSeconds + 0.5f);
    EXPECT_EQ(listener.events, (Strings{"opened", "unavailable", "started", "ended", "rewarded placement_a",
                                        "closed", "available"}));
}

TEST_F(LocalAds, AVideoClosedEarlyIsNeitherEndedNorRewarded) {
    ads.ShowRewardedVideo("placement_a");
    host.StepSeconds(1);
    Tap("adCloseButton");
    host.Step(3);
    // Neither "ended" nor "rewarded" appears, yet a new video still becomes available after the
    // early close.
    EXPECT_EQ(listener.events, (Strings{"opened", "unavailable", "started", "closed", "available"}));
}

TEST_F(LocalAds, ToldToFailItOffersVideosThatFailToShow) {
    ads.SetMode(LocalAdMediation::Mode::FailToShow);
    // In this mode availability still reads true; the failure shows only when the video is
    // requested. Nothing opens, so the error is the single event.
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo("placement_a");
    host.Step(2);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(listener.events, Strings{"show failed 520"});
}

TEST_F(LocalAds, ToldToBeUnavailableItHasNothingToShowOrLoad) {
    ads.SetMode(LocalAdMediation::Mode::Unavailable);
    // The change of availability is reported first, by itself. The later show and load requests
    // then each fail with 509 rather than being ignored.
    host.Step(2);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    EXPECT_FALSE(ads.IsInterstitialReady());
    ads.ShowRewardedVideo("placement_a");
    ads.LoadInterstitial();
    host.Step(3);
    EXPECT_EQ(listener.events, (Strings{"unavailable", "show failed 509", "interstitial load failed 509"}));
}

TEST_F(LocalAds, AnInterstitialIsClickedClosesItselfAndIsShownOncePerLoad) {
    ads.ShowInterstitial();
    host.Step(2);
    ASSERT_TRUE(ads.showing());
    // A tap on the card reports a click but does not close the interstitial, which still runs out
    // its own time. The second show fails with 509 because nothing was loaded in between.
    Tap("adCard");
    host.StepSeconds(ads.interstitialSeconds + 0.5f);
    EXPECT_FALSE(ads.showing());
    EXPECT_FALSE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    host.Step(2);
    EXPECT_EQ(listener.events,
              (Strings{"interstitial opened", "interstitial show succeeded", "interstitial clicked",
                       "interstitial closed", "interstitial show failed 509"}));
}

TEST_F(LocalAds, ThePanelDrawsOverEveryScreenAndPopup) {
    ads.ShowRewardedVideo("placement_a");
    host.Step(2);
    ASSERT_NE(ads.panel(), nullptr);
    auto* canvas = ads.panel()->gameObject().GetComponent<Platform::UICanvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, 30000) << "above the loading overlay too";
}

// A null value means the variable is removed, since setenv needs a string. Both an unset variable
// and an unknown word such as "often" give Available.
struct ModeCase {
    const char* name;
    const char* value;  // null: unset
    LocalAdMediation::Mode mode;
};
class AdsVariable : public HeadlessTest, public testing::WithParamInterface<ModeCase> {
protected:
    // The environment belongs to the whole process, so a value left behind would reach services
    // constructed by later tests.
    void TearDown() override { unsetenv(LocalAdMediation::MODE_VARIABLE); }
};

TEST_P(AdsVariable, ChoosesHowTheServiceBehavesForTheWholeRun) {
    if (GetParam().value)
        setenv(LocalAdMediation::MODE_VARIABLE, GetParam().value, 1);
    else
        unsetenv(LocalAdMediation::MODE_VARIABLE);
    LocalAdMediation ads(world());
    EXPECT_EQ(ads.mode(), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AdsVariable,
    testing::Values(ModeCase{"unset", nullptr, LocalAdMediation::Mode::Available},
                    ModeCase{"available", "available", LocalAdMediation::Mode::Available},
                    ModeCase{"unavailable", "unavailable", LocalAdMediation::Mode::Unavailable},
                    ModeCase{"fail", "fail", LocalAdMediation::Mode::FailToShow},
                    ModeCase{"unknown", "often", LocalAdMediation::Mode::Available}),
    NameField{});

}  // namespace
}  // namespace MuvraTest
