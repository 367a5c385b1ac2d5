// The score card's texts: the stars-and-crowns tally split into stars and crowns, and the new-best
// marker only for a new best score.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "reporting/sharing/NewScoreCard.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"

using namespace Platform;
using Vantu::Keyfall::NewScoreCard;

namespace {

// Checks the texts that SetScoreCard writes into a card whose labels are wired up by hand. The
// fixture builds the card before a test, the table feeds it different tallies, and a last test
// switches the new-best marker on and off.
struct TallyCase {
    const char* description;
    int tally;
    const char* stars;
    const char* crowns;
};

class ScoreCard : public MuvraTest::HeadlessTest {
protected:
    // SetScoreCard fills these labels and the marker, so they are connected before a test calls
    // it. The world owns the objects; the card only points at them.
    void SetUp() override {
        auto& root = world().CreateObject("card");
        card = &root.AddComponent<NewScoreCard>();
        card->songName = &root.AddChild("song").AddComponent<Label>("latin", 40.0f);
        card->scoreText = &root.AddChild("score").AddComponent<Label>("latin", 40.0f);
        card->starsText = &root.AddChild("stars").AddComponent<Label>("latin", 40.0f);
        card->crownsText = &root.AddChild("crowns").AddComponent<Label>("latin", 40.0f);
        card->newBestMarker = &root.AddChild("newBest");
    }
    NewScoreCard* card = nullptr;
};

// ScoreCard already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ScoreCardTally : public ScoreCard, public testing::WithParamInterface<TallyCase> {};

TEST_P(ScoreCardTally, ShowsStarsAndCrowns) {
    const TallyCase& c = GetParam();
    card->SetScoreCard("Moonlight Waltz", 812, c.tally, false);
    EXPECT_EQ(card->starsText->text, c.stars);
    EXPECT_EQ(card->crownsText->text, c.crowns);
    EXPECT_EQ(card->songName->text, "Moonlight Waltz");
    EXPECT_EQ(card->scoreText->text, "812");
}

// Stars take the tally up to 3 and crowns take the rest: 5 gives 3 and 2, while 3 gives 3 and 0.
// Zeros are written as "0", not left blank.
INSTANTIATE_TEST_SUITE_P(Cases, ScoreCardTally,
                         testing::Values(TallyCase{"five is three stars and two crowns", 5, "3", "2"},
                                         TallyCase{"two is two stars and no crown", 2, "2", "0"},
                                         TallyCase{"nothing earned", 0, "0", "0"},
                                         TallyCase{"three stars exactly, no crown yet", 3, "3", "0"},
                                         TallyCase{"everything: three and three", 6, "3", "3"}),
                         [](const auto& info) { return MuvraTest::CaseName(info.param.description); });

// The same card is filled twice, so a marker left on by the earlier call would be caught.
TEST_F(ScoreCard, NewBestMarkerFollowsTheFlag) {
    card->SetScoreCard("Song", 10, 1, true);
    EXPECT_TRUE(card->newBestMarker->activeSelf());
    card->SetScoreCard("Song", 10, 1, false);
    EXPECT_FALSE(card->newBestMarker->activeSelf());
}

}  // namespace
