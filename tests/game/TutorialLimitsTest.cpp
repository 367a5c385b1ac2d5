// The tutorial's limits: two showings a day, five in all, never with "DontShowTutorial", and not on a
// day earlier in the year than the last showing (a year end, or a clock put back).
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "economy/TimeHelper.h"
#include "meta/game/MainGameSceneController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

namespace {

using Game = Vantu::Keyfall::MainGameSceneController;
using Platform::PlayerPrefs;

// Unix seconds of a local date at noon.
double LocalNoon(int year, int month, int day) {
    // std::tm counts months from 0 and years from 1900, so 10 March 2027 goes in as tm_year 127,
    // tm_mon 2, tm_mday 10.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // -1 has mktime work out for itself whether daylight saving applies on that date. The 0 left
    // by t{} would claim standard time and move a summer noon by an hour.
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t));
}

// One call of CheckTutorial at `at`, in Unix seconds, and the answer expected from it.
struct Showing {
    double at;
    bool shown;
};
struct TutorialCase {
    const char* name;
    std::vector<Showing> showings;
};

// Each test gets a preference folder of its own, emptied in SetUp, since the showing counts live
// in PlayerPrefs and would otherwise carry over.
class TutorialLimits : public MuvraTest::HeadlessTest, public testing::WithParamInterface<TutorialCase> {
protected:
    void SetUp() override {
        PlayerPrefs::SetDirectory(folder.path());
        PlayerPrefs::DeleteAll();
        // The clock reads `now` at each call, so a test moves time by assigning to it.
        Vantu::Utils::TimeHelper::SetClock([this] { return now; });
    }
    // The clock holds a pointer to this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { Vantu::Utils::TimeHelper::SetClock(nullptr); }
    bool CheckAt(double at) {
        now = at;
        return game.CheckTutorial();
    }
    MuvraTest::TempDirectory folder;
    double now = 0;
    Game& game = world().CreateObject("game").AddComponent<Game>();
};

// The showings of a case run in order against the same preferences, so each answer depends on the
// ones before it.
TEST_P(TutorialLimits, ShowsOnlyWhileDue) {
    int i = 0;
    for (const Showing& s : GetParam().showings) EXPECT_EQ(CheckAt(s.at), s.shown) << "showing " << i++;
}

// Used for the thirty-day jump. Starting from noon, an hour's shift for daylight saving on the way
// still leaves the time on the intended date.
const double kDay = 86400;
// 31 December 2026 is day 365 and 1 January 2027 is day 1, so the new year counts as earlier and
// is refused. In the put-back case the refused call on 19 June must leave the record alone: the
// next call on 20 June is then still the second of its day and is shown.
INSTANTIATE_TEST_SUITE_P(Days, TutorialLimits,
                         testing::Values(TutorialCase{"TwiceOnOneDayNotAThirdTime",
                                                      {{LocalNoon(2027, 3, 10), true},
                                                       {LocalNoon(2027, 3, 10) + 60, true},
                                                       {LocalNoon(2027, 3, 10) + 120, false}}},
                                         TutorialCase{"AgainOnALaterDay",
                                                      {{LocalNoon(2027, 3, 10), true},
                                                       {LocalNoon(2027, 3, 10) + 60, true},
                                                       {LocalNoon(2027, 3, 11), true},
                                                       {LocalNoon(2027, 3, 11) + 60, true},
                                                       {LocalNoon(2027, 3, 11) + 120, false}}},
                                         TutorialCase{"NeverAfterFiveInAll",
                                                      {{LocalNoon(2027, 3, 10), true},
                                                       {LocalNoon(2027, 3, 11), true},
                                                       {LocalNoon(2027, 3, 12), true},
                                                       {LocalNoon(2027, 3, 13), true},
                                                       {LocalNoon(2027, 3, 14), true},
                                                       {LocalNoon(2027, 3, 15), false},
                                                       {LocalNoon(2027, 3, 15) + 30 * kDay, false}}},
                                         TutorialCase{"NotAcrossTheYearEnd",
                                                      {{LocalNoon(2026, 12, 31), true},
                                                       {LocalNoon(2027, 1, 1), false},
                                                       {LocalNoon(2027, 1, 2), false}}},
                                         TutorialCase{"NotWhenTheClockIsPutBack",
                                                      {{LocalNoon(2027, 6, 20), true},
                                                       {LocalNoon(2027, 6, 19), false},
                                                       {LocalNoon(2027, 6, 20) + 60, true}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A TEST_F on the parameterised fixture has no parameter, so GetParam must not be called here or
// in SetUp.
TEST_F(TutorialLimits, NeverWithDontShowTutorial) {
    PlayerPrefs::SetInt(Game::PREF_DONT_SHOW_TUTORIAL, 1);
    EXPECT_FALSE(CheckAt(LocalNoon(2027, 3, 10)));
    EXPECT_FALSE(PlayerPrefs::HasKey(Game::PREF_TUTORIAL)) << "a showing was counted that did not happen";
}

// The record is one string: time of the last showing, showings that day, showings in all. The
// second showing gives _2_2; two days later the day's count starts again at 1 while the total goes
// on to 3, giving _1_3.
TEST_F(TutorialLimits, KeepsTheDateTheDaysCountAndTheTotal) {
    ASSERT_TRUE(CheckAt(LocalNoon(2027, 3, 10)));
    ASSERT_TRUE(CheckAt(LocalNoon(2027, 3, 10) + 60));
    EXPECT_EQ(PlayerPrefs::GetString(Game::PREF_TUTORIAL), "03/10/2027 12:01:00_2_2");
    ASSERT_TRUE(CheckAt(LocalNoon(2027, 3, 12)));
    EXPECT_EQ(PlayerPrefs::GetString(Game::PREF_TUTORIAL), "03/12/2027 12:00:00_1_3");
}

}  // namespace
