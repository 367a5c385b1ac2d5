// Hearts coming back over time, at start-up and while the game runs.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "core/game/GameConfigModel.h"
#include "core/game/GameManager.h"

namespace MuvraTest {
namespace {

// Sets up a player's record with a number of lives and the time its countdown started, puts it in
// use with Ready and then starts the LivesManager, always in that order. Two clocks matter: the
// wall clock, which stands still unless a test moves now, decides what start-up credits, while
// stepped frames drive a countdown that is already running. Unless a config says otherwise, a life
// takes 300 seconds and recharging stops at 20. Changes of lives reach the countdown through the
// frame loop, so tests step a few frames before they check it.
struct RechargeCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    int lives;
    double stampAge;  // seconds before now; negative: a clock set back
    int livesAfter;
    int countdown;  // 0: none runs
};

class LivesRecharge : public EconomyTest, public testing::WithParamInterface<RechargeCase> {};

TEST_P(LivesRecharge, AtStartUpCreditsWholeIntervalsAndResumesTheRest) {
    const auto& c = GetParam();
    auto record = Record(c.lives, 0, 0, thisDevice);
    // The stamp marks when the running interval began. A negative age puts it in the future.
    record.timeStartCountdown = now - c.stampAge;
    Ready(record);
    lives().Initialize();
    EXPECT_EQ(profile().CurrentLife(), c.livesAfter);
    EXPECT_EQ(lives().isCountingDown, c.countdown > 0);
    EXPECT_EQ(lives().secondsRemaining, c.countdown);
}

// In the first case 1000 s hold three whole intervals (900 s), so 15 becomes 18, and the 100 s
// left over leave 200 to go. In the second, 4000 s would be worth 13 lives, but crediting stops at
// 20 and no countdown runs. Lives above 20 are neither cut nor added to. A stamp in the future
// credits nothing and starts a full 300.
INSTANTIATE_TEST_SUITE_P(Cases, LivesRecharge,
                         testing::Values(RechargeCase{"FifteenAfterThousandSeconds", 15, 1000, 18, 200},
                                         RechargeCase{"NineteenAfterFourThousand", 19, 4000, 20, 0},
                                         RechargeCase{"AboveTheMaximumStays", 25, 100000, 25, 0},
                                         RechargeCase{"FullPurse", 20, 1000, 20, 0},
                                         RechargeCase{"ClockSetBack", 15, -5000, 15, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomyTest, ARestartDoesNotCreditTheSameIntervalsAgain) {
    auto record = Record(15, 0, 0, thisDevice);
    record.timeStartCountdown = now - 1000;
    Ready(record);
    lives().SetupCountdown();
    ASSERT_EQ(profile().CurrentLife(), 18);
    // The stamp moves on by the three credited intervals, 900 s, and not to now, which would throw
    // away the 100 s already waited. Leaving it alone would credit the same three lives again at
    // the next launch.
    EXPECT_DOUBLE_EQ(profile().LastLifeCountdownUnixTimeStamp(), now - 100);
    EXPECT_TRUE(profile().isUserDatachanged);
    lives().SetupCountdown();  // the next launch, a moment later
    EXPECT_EQ(profile().CurrentLife(), 18);
    EXPECT_EQ(lives().secondsRemaining, 200);
    // The stamp is now exactly 300 s old: one more life, and a full interval ahead.
    now += 200;
    lives().SetupCountdown();
    EXPECT_EQ(profile().CurrentLife(), 19);
    EXPECT_EQ(lives().secondsRemaining, 300);
}

TEST_F(EconomyTest, SpendingALifeAtTwentyStartsAFreshIntervalThatEndsAtTwenty) {
    auto record = Record(20, 0, 0, thisDevice);
    record.timeStartCountdown = now - 50000;
    Ready(record);
    lives().Initialize();
    ASSERT_FALSE(lives().isCountingDown);
    std::vector<int> ticks;
    // The handler is kept in a variable because the same one is needed to unsubscribe, which must
    // happen before ticks goes out of scope.
    auto onTick = Vantu::Utils::MessageHandler::FromCallable(
        [&](const Vantu::Utils::Message& m) { ticks.push_back(std::any_cast<int>(m.data)); });
    Vantu::Utils::MessageBus::Instance().Subscribe(Vantu::Utils::MessageBusType::TimeLifeCountDown, onTick);

    EXPECT_TRUE(lives().ReduceLife());
    host.Step(2);  // the change is delivered in the frame loop
    ASSERT_TRUE(lives().isCountingDown);
    EXPECT_EQ(lives().secondsRemaining, 300);
    // The old stamp is 50000 s back. Had it been kept, the life just spent would count as long
    // since recharged, so spending from a full purse has to stamp the present.
    EXPECT_DOUBLE_EQ(profile().LastLifeCountdownUnixTimeStamp(), now);
    host.StepSeconds(301);
    host.Step(3);
    EXPECT_EQ(profile().CurrentLife(), 20);
    EXPECT_FALSE(lives().isCountingDown);
    ASSERT_FALSE(ticks.empty());
    // The first tick comes after one second has passed, so 300 itself is never announced; the last
    // one is 0.
    EXPECT_EQ(ticks.front(), 299);
    EXPECT_EQ(ticks.back(), 0);
    Vantu::Utils::MessageBus::Instance().Unsubscribe(Vantu::Utils::MessageBusType::TimeLifeCountDown, onTick);
}

TEST_F(EconomyTest, HeartsBoughtDuringACountdownStillGetTheLifeAtItsEnd) {
    auto record = Record(19, 0, 0, thisDevice);
    record.timeStartCountdown = now - 10;
    Ready(record);
    lives().Initialize();
    ASSERT_EQ(lives().secondsRemaining, 290);
    // 25 is above the maximum, yet the countdown goes on. After its remaining 290 s it still pays
    // its life, giving 26, and only then stops.
    lives().SetLife(25);
    host.Step(2);
    host.StepSeconds(291);
    host.Step(3);
    EXPECT_EQ(profile().CurrentLife(), 26);
    EXPECT_FALSE(lives().isCountingDown);
}

// The heart comes at the end of its interval to the second: not a second later, and not with the
// interval restarted by every change of lives meanwhile.
class HeartInterval : public EconomyTest, public testing::WithParamInterface<int> {};

TEST_P(HeartInterval, AHeartComesExactlyWhenItsIntervalEnds) {
    const int interval = GetParam();
    auto config = std::make_shared<Vantu::Keyfall::GameConfigModel>();
    // Has to be in place before Initialize, which takes the length of the countdown from it.
    config->secondsPerLife = interval;
    Vantu::Keyfall::GameManager::Instance().configs = config;
    auto record = Record(19, 0, 0, thisDevice);
    record.timeStartCountdown = now;
    Ready(record);
    lives().Initialize();
    ASSERT_EQ(lives().secondsRemaining, interval);
    // For 300 this checks 299 frames of one second at 19 lives, and the frame after the loop
    // brings the heart. For 1 the loop does not run at all, and the first frame must bring it.
    for (int second = 1; second < interval; ++second) {
        host.StepFrame(1.0);
        ASSERT_EQ(profile().CurrentLife(), 19) << "a heart " << interval - second << " s early";
    }
    host.StepFrame(1.0);
    EXPECT_EQ(profile().CurrentLife(), 20) << "no heart at the end of the interval";
    Vantu::Keyfall::GameManager::Instance().configs.reset();
}

INSTANTIATE_TEST_SUITE_P(Seconds, HeartInterval, testing::Values(1, 2, 300));

// Start-up credits an interval that ended exactly now.
TEST_F(EconomyTest, AnIntervalEndingExactlyAtStartUpIsCredited) {
    auto record = Record(15, 0, 0, thisDevice);
    // Two whole intervals with nothing left over: two lives, a stamp of exactly now, and 300 s to
    // go, not 0.
    record.timeStartCountdown = now - 2 * 300;
    Ready(record);
    lives().SetupCountdown();
    EXPECT_EQ(profile().CurrentLife(), 17);
    EXPECT_EQ(lives().secondsRemaining, 300);
    EXPECT_DOUBLE_EQ(profile().LastLifeCountdownUnixTimeStamp(), now);
}

TEST_F(EconomyTest, ChangesOfLivesDuringACountdownDoNotRestartIt) {
    auto record = Record(19, 0, 0, thisDevice);
    record.timeStartCountdown = now - 10;
    Ready(record);
    lives().Initialize();
    ASSERT_EQ(lives().secondsRemaining, 290);
    const double stamp = profile().LastLifeCountdownUnixTimeStamp();
    // 19 goes to 18 and then to 17, both below the maximum, while 290 s and the stamp stay as they
    // were. After 291 s the heart has come, making 18, and one second of the next interval is used
    // up.
    lives().ReduceLife();  // a run
    host.Step(2);
    lives().SetLife(17);  // and another change
    host.Step(2);
    EXPECT_EQ(lives().secondsRemaining, 290);
    EXPECT_DOUBLE_EQ(profile().LastLifeCountdownUnixTimeStamp(), stamp);
    host.StepSeconds(291);
    host.Step(3);
    EXPECT_EQ(profile().CurrentLife(), 18) << "the heart of the running interval";
    EXPECT_EQ(lives().secondsRemaining, 300 - 1) << "the next interval began when the last ended";
}

TEST_F(EconomyTest, WithoutLivesNoSongCanStart) {
    Ready(Record(1, 0, 0, thisDevice));
    EXPECT_TRUE(lives().CanPlaySong());
    lives().ReduceLife();
    EXPECT_FALSE(lives().CanPlaySong());
    EXPECT_TRUE(lives().AddLife());
    EXPECT_EQ(lives().CurrentLife(), 1);
    EXPECT_EQ(lives().MaxLife(), 20);
}

TEST(TimeHelperTest, UnixSecondsAndDateTextsGoBothWays) {
    using Vantu::Utils::TimeHelper;
    EXPECT_EQ(TimeHelper::DateTimeToUnixTimeStamp(TimeHelper::dtEpoch), 0);
    // The half second must survive the way there and back.
    EXPECT_DOUBLE_EQ(TimeHelper::DateTimeToUnixTimeStamp(TimeHelper::UnixTimeStampToDateTime(1234.5)),
                     1234.5);
    auto date = TimeHelper::UnixTimeStampToDateTime(1'800'000'000);
    auto text = TimeHelper::ToLocalDateText(date);
    auto back = TimeHelper::FromLocalDateText(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(TimeHelper::DateTimeToUnixTimeStamp(*back), 1'800'000'000);
    EXPECT_FALSE(TimeHelper::FromLocalDateText("yesterday"));
    // 40 is neither a month nor a day, so the text is refused whichever of the two comes first.
    EXPECT_FALSE(TimeHelper::FromLocalDateText("13/40/2026 10:00:00"));
    // The whole text has to match: one extra character after a valid date is enough to refuse it.
    EXPECT_FALSE(TimeHelper::FromLocalDateText(text + "x"));
}

}  // namespace
}  // namespace MuvraTest
