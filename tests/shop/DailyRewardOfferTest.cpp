// The daily reward's choice of day: calendar days between the last claim and today, the cycle starting
// again after a missed day, a clock set back, and the first start of the home page offering nothing.
#include "meta/daily/DailyRewardOffer.h"

#include <gtest/gtest.h>

#include "economy/TimeHelper.h"
#include "platform/DeviceClock.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

namespace {

using Vantu::Keyfall::DailyRewardOffer;
using Vantu::Utils::TimeHelper;

// Tests which day's reward is offered. DailyRewardOffer::Decide takes the stored claim, a local
// date with "_" and a zero-based index, and today's date; it returns nothing or a new text of the
// same form, which can be stored as the next claim. A table covers the calendar rules, and the
// remaining tests cover a clock set back, the state that OnHomeStart keeps in PlayerPrefs, and a
// moved device clock. This helper turns the tables' texts into dates and fails the test on an
// unreadable one.
TimeHelper::DateTime At(const std::string& localText) {
    auto date = TimeHelper::FromLocalDateText(localText);
    EXPECT_TRUE(date) << localText;
    return date.value_or(TimeHelper::DateTime{});
}

struct OfferCase {
    const char* name;
    const char* stored;  // the profile's last claim
    const char* today;   // local date and time of this start
    int offeredIndex;    // -1: nothing offered
};

class DailyRewardDecide : public testing::TestWithParam<OfferCase> {};

TEST_P(DailyRewardDecide, OffersTheDayOfTheCycle) {
    const auto& c = GetParam();
    const auto today = At(c.today);
    const auto offer = DailyRewardOffer::Decide(c.stored, today);
    if (c.offeredIndex < 0) {
        // The streamed value is evaluated only if the expectation fails, which is exactly when
        // there is an offer to dereference.
        EXPECT_FALSE(offer) << *offer;
        return;
    }
    ASSERT_TRUE(offer);
    // The offer carries today's date and time, not those of the stored claim, and IndexOf has to
    // read the same index back out of it.
    EXPECT_EQ(*offer, TimeHelper::ToLocalDateText(today) + "_" + std::to_string(c.offeredIndex));
    EXPECT_EQ(DailyRewardOffer::IndexOf(*offer), c.offeredIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyRewardDecide,
    testing::Values(
        OfferCase{"never claimed offers day one", "", "03/10/2027 09:00:00", 0},
        OfferCase{"claimed day three yesterday offers day four", "03/09/2027 20:00:00_2",
                  "03/10/2027 09:00:00", 3},
        OfferCase{"late claim and early start are one day apart", "03/09/2027 23:59:00_1",
                  "03/10/2027 00:01:00", 2},
        OfferCase{"more than a day of hours within the next date", "03/09/2027 00:05:00_1",
                  "03/10/2027 23:55:00", 2},
        OfferCase{"thirty first of december to first of january", "12/31/2026 22:00:00_4",
                  "01/01/2027 08:00:00", 5},
        OfferCase{"end of february in a leap year", "02/29/2028 12:00:00_0", "03/01/2028 12:00:00", 1},
        OfferCase{"claimed day seven yesterday hands on index seven", "03/09/2027 10:00:00_6",
                  "03/10/2027 10:00:00", 7},
        OfferCase{"claimed earlier today offers nothing", "03/10/2027 08:00:00_3", "03/10/2027 21:00:00", -1},
        OfferCase{"two days later starts again", "03/08/2027 10:00:00_3", "03/10/2027 10:00:00", 0},
        OfferCase{"three days later starts again", "03/07/2027 10:00:00_5", "03/10/2027 10:00:00", 0},
        OfferCase{"unreadable claim starts again", "yesterday-ish_3", "03/10/2027 10:00:00", 0},
        OfferCase{"claim without an index starts again", "03/09/2027 10:00:00", "03/10/2027 10:00:00", 0},
        // Four-digit years the clock cannot count to in nanoseconds: unreadable, not a date far away.
        OfferCase{"claim dated in the year 9999 starts again", "12/31/9999 23:59:59_3", "03/10/2027 10:00:00",
                  0},
        OfferCase{"claim dated in the year 0001 starts again", "01/01/0001 00:00:00_3", "03/10/2027 10:00:00",
                  0}),
    MuvraTest::NameField());

TEST(DailyRewardClock, SetBackBeforeTheLastClaimOffersNothingAndSaysSo) {
    MuvraTest::LogCapture log;
    // Today lies one day before the stored claim. Going back to index 0 here would pay again, so
    // nothing is offered and the log records it.
    EXPECT_FALSE(DailyRewardOffer::Decide("03/10/2027 10:00:00_2", At("03/09/2027 10:00:00")));
    EXPECT_TRUE(log.Contains(DailyRewardOffer::HACK_LOG));

    // The capture collects lines, so the first call's message is removed before checking that an
    // ordinary next day does not log it.
    log.lines.clear();
    EXPECT_TRUE(DailyRewardOffer::Decide("03/09/2027 10:00:00_2", At("03/10/2027 10:00:00")));
    EXPECT_FALSE(log.Contains("Hack detected"));
}

// PlayerPrefs works on one directory at a time, set statically. The fixture gives it a temporary
// one, and a second serves to switch away and come back.
class DailyRewardFirstStart : public testing::Test {
protected:
    void SetUp() override { Platform::PlayerPrefs::SetDirectory(prefsDir.path()); }
    void TearDown() override { Platform::PlayerPrefs::SetDirectory(otherDir.path()); }
    MuvraTest::TempDirectory prefsDir;
    MuvraTest::TempDirectory otherDir;
};

TEST_F(DailyRewardFirstStart, FirstStartRecordsTheStateAndTheNextOffersDayOne) {
    const auto today = At("03/10/2027 10:00:00");
    // Both calls in this test pass the same arguments; the differing answers come from the value
    // stored under STATE_KEY.
    EXPECT_FALSE(DailyRewardOffer::OnHomeStart("", today));
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(DailyRewardOffer::STATE_KEY), 1);

    // The state is kept on disk: a new session of the game offers the first day.
    Platform::PlayerPrefs::SetDirectory(otherDir.path());
    // Back in the first directory, the recorded 1 has to be found again, or this would count as
    // another first start and offer nothing.
    Platform::PlayerPrefs::SetDirectory(prefsDir.path());
    const auto offer = DailyRewardOffer::OnHomeStart("", today);
    ASSERT_TRUE(offer);
    EXPECT_EQ(DailyRewardOffer::IndexOf(*offer), 0);
}

}  // namespace

namespace {

// A device clock set a day ahead (a script's `clock +86400`) is the game's wall clock too.
TEST(DeviceClockAhead, MovesTheGamesWallClock) {
    const double before = TimeHelper::UnixNow();
    Platform::DeviceClock::MoveBy(86400);
    const double after = TimeHelper::UnixNow();
    // The offset is static, so it is undone before the expectations and a failing one cannot leave
    // the clock moved for later tests.
    Platform::DeviceClock::Reset();
    // A day is 24 * 60 * 60 = 86400 seconds; the tolerance of 5 covers the real time that passes
    // between the two readings.
    EXPECT_NEAR(after - before, 86400, 5);
    EXPECT_EQ(DailyRewardOffer::CalendarDaysBetween(TimeHelper::UnixTimeStampToDateTime(before),
                                                    TimeHelper::UnixTimeStampToDateTime(after)),
              1);
}

}  // namespace
