// Best results per song and the totals that unlock songs.
#include <gtest/gtest.h>

#include "EconomyFixture.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::ScoreType;

// A new entry counts as a best even at 0, so the first call cannot rest on a plain "greater than"
// test. After that a result must beat the stored one: 0 again and 49 after 50 both return false.
TEST_F(EconomyTest, AFirstScoreOfZeroMakesTheEntryAndTheSameCallAgainIsNoNewBest) {
    Ready(Record(20, 20, 0, thisDevice));
    scores().Initialize();
    EXPECT_TRUE(scores().UpdateHighScore("song", 0, ScoreType::Score));
    ASSERT_EQ(profile().ListHighScore()->size(), 1u);
    EXPECT_FALSE(scores().UpdateHighScore("song", 0, ScoreType::Score));
    EXPECT_TRUE(scores().UpdateHighScore("song", 50, ScoreType::Score));
    EXPECT_FALSE(scores().UpdateHighScore("song", 49, ScoreType::Score));
    EXPECT_EQ(scores().GetHighScore("song", ScoreType::Score), 50);
    // A ScoreType outside the known values reads as 0, as does a song without an entry.
    EXPECT_EQ(scores().GetHighScore("song", static_cast<ScoreType>(7)), 0);
    EXPECT_EQ(scores().GetHighScore("other", ScoreType::Score), 0);
}

TEST_F(EconomyTest, TotalsClampStarsPerSongButAddCrownsAsStored) {
    auto record = Record(20, 20, 0, thisDevice);
    // The numbers are score, stars and crowns. Stars are held to 0..3 per song, so 5 counts as 3
    // and -1 as 0, while the 4 crowns of "a" count in full.
    record.listHighscore = {MakeScore("a", 10, 5, 4), MakeScore("b", 10, 2, 1), MakeScore("c", 1, -1, 0)};
    Ready(record);
    scores().Initialize();
    EXPECT_EQ(scores().TotalStars(), 3 + 2 + 0);
    EXPECT_EQ(scores().TotalCrowns(), 4 + 1);
    EXPECT_EQ(profile().TotalStars(), 5);
    EXPECT_EQ(profile().TotalCrowns(), 5);
}

TEST_F(EconomyTest, StoringStarsOrCrownsRefreshesTheTotalsAndAnnouncesTheChange) {
    Ready(Record(20, 20, 0, thisDevice));
    scores().Initialize();
    int changes = 0;
    auto onChange =
        Vantu::Utils::MessageHandler::FromCallable([&](const Vantu::Utils::Message&) { ++changes; });
    Vantu::Utils::MessageBus::Instance().Subscribe(Vantu::Utils::MessageBusType::UserPlayRecordChanged,
                                                   onChange);
    // A plain score moves neither total and sends no message, so only the star and the crown below
    // make up the two changes.
    scores().UpdateHighScore("a", 900, ScoreType::Score);
    EXPECT_EQ(scores().TotalStars(), 0);
    scores().UpdateHighScore("a", 2, ScoreType::Star);
    scores().UpdateHighScore("a", 1, ScoreType::Crown);
    EXPECT_EQ(scores().TotalStars(), 2);
    EXPECT_EQ(scores().TotalCrowns(), 1);
    Settle(3);
    EXPECT_EQ(changes, 2);
    // The handler holds a reference to the local counter, so it has to leave the shared bus before
    // the test returns.
    Vantu::Utils::MessageBus::Instance().Unsubscribe(Vantu::Utils::MessageBusType::UserPlayRecordChanged,
                                                     onChange);
}

TEST_F(EconomyTest, OnlyTheFirstEntryOfASongCounts) {
    auto record = Record(20, 20, 0, thisDevice);
    record.listHighscore = {MakeScore("a", 100, 1), MakeScore("a", 999, 3)};
    Ready(record);
    scores().Initialize();
    EXPECT_EQ(scores().GetHighScore("a", ScoreType::Score), 100);
    // 200 is compared with the first entry's 100, not with the duplicate's 999, which stays
    // untouched.
    EXPECT_TRUE(scores().UpdateHighScore("a", 200, ScoreType::Score));
    EXPECT_EQ((*profile().ListHighScore())[1].highestScore, 999);
}

TEST_F(EconomyTest, BeforeTheProfileIsReadyTheKeeperWarnsAndCountsNothing) {
    // Ready is left out on purpose: without a profile in use, Initialize logs a warning and
    // updates are refused.
    scores().Initialize();
    EXPECT_TRUE(log.Contains(
        "Could not initialize high-score manager if player profile has not been initialized first"));
    EXPECT_EQ(scores().TotalStars(), 0);
    EXPECT_FALSE(scores().UpdateHighScore("a", 1, ScoreType::Score));
    EXPECT_EQ(lives().CurrentLife(), 0);
}

TEST_F(EconomyTest, TheSavedRecordCarriesTheKeepersTotals) {
    auto record = Record(20, 20, 0, thisDevice);
    record.listHighscore = {MakeScore("a", 10, 3, 2)};
    Ready(record);
    scores().Initialize();
    // Saving takes the totals from the keeper, which has summed the list by now.
    profile().SaveLocalUserData();
    auto saved = ReadLocal();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->stars, 3);
    EXPECT_EQ(saved->crowns, 2);
}

}  // namespace
}  // namespace MuvraTest
