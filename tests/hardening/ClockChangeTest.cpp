// The device clock moved back and forward by days around the hearts' recharge, between launches and
// while the game runs: hearts are never negative and never taken away, a jump forward fills them at
// most to the maximum, and after any jump the recharge goes on from the clock the phone now shows.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "economy/EconomyFixture.h"
#include "economy/LockedSongManager.h"
#include "platform/DeviceClock.h"

namespace MuvraTest {
namespace {

constexpr double kDay = 86400;

// One step of the player's story: the clock moves, then the game starts (or goes on) and time passes.
struct ClockStep {
    double clockMove;  // seconds the phone's clock is moved by before this step
    bool restart;      // the game is launched again (hearts are credited at start)
    int spend;         // hearts spent in runs right after the start
    double played;     // seconds of play after that (the countdown ticks on the game's own clock)
    int livesAfter;
};

struct ClockCase {
    const char* name;
    int lives;
    std::vector<ClockStep> steps;
};

class ClockChange : public EconomyTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(ClockChange, HeartsStayWholeAndKeepComing) {
    auto record = Record(GetParam().lives, 0, 0, thisDevice);
    record.timeStartCountdown = now - 10;
    Ready(record);
    lives().Initialize();
    host.Step(2);
    int step = 0;
    for (const ClockStep& s : GetParam().steps) {
        ++step;
        now += s.clockMove;
        if (s.restart) lives().SetupCountdown();
        for (int i = 0; i < s.spend; ++i) ASSERT_TRUE(lives().ReduceLife()) << "step " << step;
        host.Step(2);
        // The game's clock runs with the phone's while the game is played.
        for (double t = 0; t < s.played; t += 10) {
            now += 10;
            host.StepSeconds(10);
        }
        host.Step(3);
        EXPECT_EQ(profile().CurrentLife(), s.livesAfter) << "step " << step;
        EXPECT_GE(profile().CurrentLife(), 0);
        // Below the maximum a countdown runs, and it never waits longer than one interval.
        if (profile().CurrentLife() < profile().MaxLife()) {
            EXPECT_TRUE(lives().isCountingDown) << "step " << step;
            EXPECT_GT(lives().secondsRemaining, 0) << "step " << step;
            EXPECT_LE(lives().secondsRemaining, lives().SecondsPerLife()) << "step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ClockChange,
    testing::Values(
        // Set back three days between launches: nothing is taken, and the hearts keep coming while the
        // game is closed from the day the phone now shows, not three days later.
        ClockCase{"BackThreeDaysBetweenLaunches", 5, {{-3 * kDay, true, 0, 0, 5}, {610, true, 0, 0, 7}}},
        ClockCase{"ForwardThreeDaysFillsToTheMaximumOnly", 5, {{3 * kDay, true, 0, 0, 20}}},
        // Forward for the hearts, spend them, set the clock right again: still no negative hearts, and
        // the recharge goes on.
        ClockCase{"ForwardThenBackAfterSpending",
                  5,
                  {{3 * kDay, true, 18, 0, 2}, {-3 * kDay, true, 0, 0, 2}, {305, true, 0, 0, 3}}},
        ClockCase{"BackWithNoHeartsLeft",
                  1,
                  {{0, true, 1, 0, 0}, {-2 * kDay, true, 0, 0, 0}, {0, false, 0, 310, 1}}},
        // Moved while the game runs: the running countdown ends on time, the next one starts from the
        // clock shown then, and the next launch credits from there.
        ClockCase{"BackDuringPlay",
                  10,
                  {{0, false, 0, 100, 10}, {-2 * kDay, false, 0, 210, 11}, {600, true, 0, 0, 13}}},
        ClockCase{"ForwardDuringPlay", 10, {{2 * kDay, false, 0, 100, 10}, {0, true, 0, 0, 20}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A locked song's advertisement trials, with the clock moved after the third trial of a day: the
// offer waits a day after that trial, never longer, whichever way the clock went.
struct TrialCase {
    const char* name;
    double clockMove;  // seconds the clock moved since the third trial
    bool withheld;
};

class TrialWindow : public testing::TestWithParam<TrialCase> {};

TEST_P(TrialWindow, WaitsOneDayAfterTheThirdTrialAtMost) {
    using Vantu::Keyfall::LockedSongManager;
    using Vantu::Utils::TimeHelper;
    const auto played = TimeHelper::UnixTimeStampToDateTime(1'800'000'000);
    const std::vector<Vantu::Keyfall::LockedSongAdModel> trials{
        {"song", TimeHelper::ToLocalDateText(played), 3}};
    const auto now = played + std::chrono::seconds(static_cast<int64_t>(GetParam().clockMove));
    EXPECT_EQ(LockedSongManager::IsTrialWithheld("song", trials, 3, now), GetParam().withheld);
}

INSTANTIATE_TEST_SUITE_P(Moves, TrialWindow,
                         testing::Values(TrialCase{"AnHourLater", 3600, true},
                                         TrialCase{"ADayAndAMinuteLater", kDay + 60, false},
                                         TrialCase{"ClockForwardTwoDays", 2 * kDay, false},
                                         TrialCase{"ClockBackAnHour", -3600, false},
                                         TrialCase{"ClockBackThreeDays", -3 * kDay, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The script's `clock` command moves the device clock, and the economy's clock is the device's.
TEST_F(EconomyTest, TheEconomysClockIsTheDevicesClock) {
    Vantu::Utils::TimeHelper::SetClock(nullptr);
    const double before = Vantu::Utils::TimeHelper::UnixNow();
    Platform::DeviceClock::MoveBy(-3 * kDay);
    const double moved = Vantu::Utils::TimeHelper::UnixNow();
    Platform::DeviceClock::Reset();
    EXPECT_NEAR(moved - before, -3 * kDay, 5);
}

}  // namespace
}  // namespace MuvraTest
