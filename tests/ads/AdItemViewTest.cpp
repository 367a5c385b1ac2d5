/*
 * Drives the surprise gift entry the way a player does: a test gives the entry a reward text,
 * touches it, lets any video that opens run to its end, then checks the profile, the number of
 * videos shown and the popups. The base fixture supplies the world, the advertisement service, the
 * popup manager and the network switch. The device clock is shared between tests, so those about
 * the hourly limit move it and the teardown puts it back. The reward text has to be set before the
 * touch, since the grant is read from it.
 */
#include "meta/ads/AdItemView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ads/ContinueFixture.h"
#include "meta/ads/adRewardPopupController.h"
#include "platform/DeviceClock.h"
#include "platform/render/Palette.h"
#include "platform/ui/Label.h"
#include "support/CaseName.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::AdItemView;
using Mode = Platform::LocalAdMediation::Mode;

class SurpriseGift : public ContinueTest {
protected:
    void SetUp() override {
        ContinueTest::SetUp();
        // Ten diamonds and five lives are the start that every expected total below is counted
        // from.
        Player(10, 0);
        profile().SetCurrentLife(5);
        entry = &world().CreateObject("surpriseGift").AddComponent<AdItemView>();
    }
    void TearDown() override {
        // The clock's shift is static and outlives the fixture; left in place, it would move the
        // time the next test sees.
        Platform::DeviceClock::Reset();
        ContinueTest::TearDown();
    }
    // Touched, and the video (if one opens) watched to its end.
    void Watch() {
        entry->ClickOnShowAd();
        // The waits inside are bounded, so this also returns when the touch opened a popup instead
        // of a video.
        PlayToTheEnd();
    }
    void CloseTopPopup() {
        popups->ClosePopup();
        host.Step();
    }

    AdItemView* entry = nullptr;
};

// The numbers are totals after the grant, not amounts: 15 diamonds on top of the starting 10 are
// written as 25, with lives still 5.
struct RewardCase {
    const char* name;
    const char* text;
    int diamonds, lives;  // after the video
    bool heartPanel;
    const char* count;
};
class SurpriseReward : public SurpriseGift, public testing::WithParamInterface<RewardCase> {};

TEST_P(SurpriseReward, GrantsTheEntrysKindAndConfirmsIt) {
    const RewardCase& c = GetParam();
    entry->SetRewardData(c.text);
    Watch();
    EXPECT_EQ(profile().CurrentDiamond(), c.diamonds);
    EXPECT_EQ(profile().CurrentLife(), c.lives);
    ASSERT_TRUE(Shown("AdRewardConfirmationPopup"));
    // The popup is asserted as shown first because the current popup is dereferenced here.
    auto* confirmation = popups->CurrentPopUp()->GetComponent<Vantu::Keyfall::adRewardPopupController>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->heartRewardPanel->activeSelf(), c.heartPanel);
    // Exactly one of the two panels may be active, so a heart reward must also hide the disc
    // panel.
    EXPECT_EQ(confirmation->DiscRewardPanel->activeSelf(), !c.heartPanel);
    EXPECT_EQ(confirmation->countText->text, c.count);
    EXPECT_EQ(confirmation->countText->color,
              c.heartPanel ? Platform::Palette::TEXT_DARK : Platform::Palette::WHITE);
    EXPECT_EQ(profile().TotalSurpriseAdsWatch(), 1);
    ASSERT_TRUE(Tap("okButton"));
    EXPECT_FALSE(Shown("AdRewardConfirmationPopup"));
}

// A text is an amount, a backtick and a kind. Only D adds diamonds here; the X row falls to
// hearts, giving 5 + 3 = 8 lives.
INSTANTIATE_TEST_SUITE_P(Texts, SurpriseReward,
                         testing::Values(RewardCase{"fifteen diamonds", "15`D", 25, 5, false, "15"},
                                         RewardCase{"six hearts", "6`H", 10, 11, true, "6"},
                                         RewardCase{"another kind is hearts", "3`X", 10, 8, true, "3"}),
                         NameField{});

TEST_F(SurpriseGift, FiveVideosAnHourThenTheAdsOverPopupUntilTheWindowRunsOut) {
    entry->SetRewardData("1`D");
    for (int i = 0; i < 5; ++i) {
        Watch();
        CloseTopPopup();
        Platform::DeviceClock::MoveBy(120);  // ten minutes for the five
    }
    EXPECT_EQ(profile().TotalSurpriseAdsWatch(), 5);
    EXPECT_EQ(profile().CurrentDiamond(), 15);
    // Taken after the five videos, so the later checks compare against it: unchanged for the
    // refused touch, one more once the window has passed.
    const int shown = ads->shownCount();
    Watch();
    EXPECT_TRUE(Shown("AdsOverPopup"));
    EXPECT_EQ(ads->shownCount(), shown) << "no sixth video in the hour";
    EXPECT_EQ(profile().CurrentDiamond(), 15);
    CloseTopPopup();
    // An hour after the window's first touch, counting starts again.
    Platform::DeviceClock::MoveBy(3600 - 5 * 120);
    // The moves add up to 600 + 3000 = 3600 seconds since the first touch, so this video opens a
    // new window and the count reads 1, not 6.
    Watch();
    EXPECT_EQ(ads->shownCount(), shown + 1);
    EXPECT_EQ(profile().TotalSurpriseAdsWatch(), 1);
    EXPECT_EQ(profile().CurrentDiamond(), 16);
}

// The reward and the video counted in its window reach the file together, in one save: hearts alone
// were not saved at all until some later save, and a kill before it lost them.
TEST_F(SurpriseGift, TheRewardAndTheVideoCountedAreSavedTogetherOnce) {
    screens.onGameScreen = false;  // the song list
    entry->SetRewardData("6`H");
    Watch();
    // Reads the stored record rather than the profile in memory, which would look right even if
    // nothing had been written.
    auto saved = ReadLocal();
    ASSERT_TRUE(saved) << "nothing saved";
    EXPECT_EQ(saved->life, 11);
    EXPECT_EQ(saved->diamond, 10);
    EXPECT_EQ(saved->totalSurpriseAdsWatch, 1);
    EXPECT_EQ(saved->dataVersion, 1) << "saved in " << saved->dataVersion << " writes";
}

// The clock set back days after a window began: that window would hold the videos away for as long.
TEST_F(SurpriseGift, AWindowDatedAfterNowStartsAgainRatherThanStayClosedForDays) {
    entry->SetRewardData("1`D");
    for (int i = 0; i < 5; ++i) {
        Watch();
        CloseTopPopup();
    }
    const int shown = ads->shownCount();
    // With the window full, the clock goes back 172800 seconds. The time elapsed since the window
    // began is now negative, so waiting for an hour to pass would take over two days.
    Platform::DeviceClock::MoveBy(-2 * 86400);
    // The device's clock runs on meanwhile: the window starts within the second or two of the touch.
    const auto before = static_cast<int>(std::floor(Platform::DeviceClock::UnixNow()));
    Watch();
    const auto after = static_cast<int>(std::floor(Platform::DeviceClock::UnixNow()));
    EXPECT_EQ(ads->shownCount(), shown + 1);
    EXPECT_EQ(profile().TotalSurpriseAdsWatch(), 1);
    // The new start must lie between the two readings, both cut to whole seconds, because the
    // exact second of the touch isn't fixed.
    EXPECT_GE(profile().LasttimeRefilledSurpriseAd(), before);
    EXPECT_LE(profile().LasttimeRefilledSurpriseAd(), after);
}

TEST_F(SurpriseGift, WithoutAConnectionTheNoInternetPopupOpens) {
    entry->SetRewardData("15`D");
    // The reachability provider reads this flag whenever it is asked, so the change counts from
    // the next touch.
    online = false;
    Watch();
    EXPECT_TRUE(Shown("noInternetPopup"));
    EXPECT_EQ(ads->shownCount(), 0);
    EXPECT_EQ(profile().CurrentDiamond(), 10);
}

TEST_F(SurpriseGift, NoVideoShowsTheNoAdsPopupAndCountsNothing) {
    entry->SetRewardData("15`D");
    ads->SetMode(Mode::Unavailable);
    Watch();
    EXPECT_TRUE(Shown("NoAdsPopup"));
    EXPECT_EQ(profile().CurrentDiamond(), 10);
    // A touch that found no video must not use up one of the hour's five.
    EXPECT_EQ(profile().TotalSurpriseAdsWatch(), 0);
}

TEST_F(SurpriseGift, ARewardTextThatIsNoWholeNumberGrantsNothing) {
    // In turn: no digits, a negative, a number too large for a 32-bit int, an empty amount and a
    // fraction. Each must give 0, so 7.5 is not cut down to 7.
    for (const char* text : {"x`D", "-4`D", "99999999999999`D", "`H", "7.5`D"}) {
        entry->SetRewardData(text);
        EXPECT_EQ(entry->RewardAmount(), 0) << text;
        Watch();
        EXPECT_EQ(profile().CurrentDiamond(), 10) << text;
        EXPECT_EQ(profile().CurrentLife(), 5) << text;
        EXPECT_FALSE(Shown("AdRewardConfirmationPopup")) << text;
    }
}

}  // namespace
}  // namespace MuvraTest
