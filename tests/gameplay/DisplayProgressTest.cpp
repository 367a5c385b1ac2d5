/*
 * Checks the parts of the display that react to play: the progress bar, the star row, the timing
 * pictures, the gift box and the wandering ghost. The first three are taken from the full board of
 * BoardFixture, while the gift box and the ghost are put together by hand in a bare world. A test
 * calls the component directly, then reads active flags, scales and positions. Anything timed
 * moves on only when the host is stepped. The gift box also takes its number of gifts from Counter
 * and pays into the wallet, so both are set up before it opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "BoardFixture.h"
#include "gameplay/display/EnergeticTextHelper.h"
#include "gameplay/display/GhostMoveControll.h"
#include "gameplay/display/GiftBoxController.h"
#include "gameplay/display/ProgressBar.h"
#include "gameplay/display/RecordView.h"
#include "gameplay/ports/GameplayPorts.h"
#include "support/CaseName.h"
#include "support/ReadyPlayer.h"

using namespace BoardTest;
using Vantu::Keyfall::ProgressBar;
using Vantu::Keyfall::RecordView;

namespace {
// The records of a 300-tile pass: six steps the bar can show, then a seventh far out of reach.
constexpr std::array<int, 7> kRecords{100, 200, 300, 400, 600, 900, 30000000};
}

// nextStar counts from 1, so star n is reached at kRecords[n - 1]; `filled` is the expected x
// scale of the bar.
struct ProgressCase {
    int touched, nextStar;
    float filled;
};

class DisplayProgress : public BoardFixture, public testing::WithParamInterface<ProgressCase> {};

// Whole sixths stand for the stars already reached, and the rest is the share of the way to the
// next one. With 250 touched and star 3 next, that is 2/6 plus 50 of 100 tiles in a sixth, about
// 0.417. Between 400 and 600 the span is 200, so 500 gives 4/6 plus half a sixth, 0.75.
TEST_P(DisplayProgress, EachStepFillsASixthOfTheBar) {
    ProgressBar& bar = *board.progressBar;
    const auto& c = GetParam();
    bar.updateProgressBar(c.touched, 0, c.nextStar, 6, kRecords.data());
    EXPECT_FLOAT_EQ(bar.progressBar->transform().localScale().x, c.filled);
    EXPECT_EQ(bar.progressBar->transform().localScale().y, 1);
}

// The test name comes from `touched` alone, so no two cases may share that number.
INSTANTIATE_TEST_SUITE_P(Records, DisplayProgress,
                         testing::Values(ProgressCase{0, 1, 0}, ProgressCase{50, 1, 1.0f / 12},
                                         ProgressCase{250, 3, 2.0f / 6 + 50.0f / 100 / 6},
                                         ProgressCase{500, 5, 4.0f / 6 + 100.0f / 200 / 6},
                                         ProgressCase{900, 7, 1}),
                         [](const auto& info) { return "Touched" + std::to_string(info.param.touched); });

TEST_F(BoardFixture, ProgressResetEmptiesTheMarksAndTheBar) {
    ProgressBar& bar = *board.progressBar;
    bar.ShowStar(2);
    // 150 touched fills a quarter of the bar, which gives Reset something to empty.
    bar.updateProgressBar(150, 0, 2, 6, kRecords.data());
    EXPECT_TRUE(bar.activeStars[2]->activeSelf());
    EXPECT_TRUE(log.Contains("Showing stars"));
    bar.Reset();
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(bar.inactiveStars[i]->activeSelf());
        EXPECT_FALSE(bar.activeStars[i]->activeSelf());
    }
    EXPECT_EQ(bar.progressBar->transform().localScale(), (Platform::Vector3{0, 1, 0}));
}

// Home is read before the call because ShowNumRecord moves the row 120 to the left at once and
// then slides it back.
TEST_F(BoardFixture, StarRowSlidesInFromTheLeftThenHidesTwoSecondsLater) {
    RecordView& stars = *board.recordviewStars;
    Platform::Vector3 home = stars.startingPosition;
    stars.ShowNumRecord(2, true);
    EXPECT_TRUE(stars.items[1]->activeSelf());
    EXPECT_FALSE(stars.items[2]->activeSelf());
    EXPECT_FLOAT_EQ(stars.transform().localPosition().x, home.x - 120);
    // Waits for the row to be within 0.01 of home, for 5 seconds at most, so the length of the
    // slide itself is not fixed here.
    host.StepUntil([&] { return (stars.transform().localPosition() - home).Length() <= 0.01f; }, 5);
    // Said once for the slide, not once a frame of it.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const auto& line) { return line.text == "star moving"; }),
              1);
    EXPECT_TRUE(stars.items[0]->activeSelf());
    // The two seconds run from the end of the slide: still shown after 1.9, gone after 2.1.
    host.StepSeconds(1.9);
    EXPECT_TRUE(stars.items[0]->activeSelf());
    host.StepSeconds(0.2);
    EXPECT_FALSE(stars.items[0]->activeSelf());
    EXPECT_FALSE(stars.items[1]->activeSelf());
}

// The call is dropped as a whole: no star lights up and the row does not jump to the start of its
// slide.
TEST_F(BoardFixture, StarRowIgnoresMoreStarsThanItHolds) {
    RecordView& stars = *board.recordviewStars;
    stars.ShowNumRecord(4, true);
    EXPECT_FALSE(stars.items[0]->activeSelf());
    EXPECT_EQ(stars.transform().localPosition(), stars.startingPosition);
}

// Each call takes down the picture of the one before. The streak text appears with Shandar and is
// hidden again by Sabash, and `none` clears what is left.
TEST_F(BoardFixture, BestTimingShowsTheStreakOthersOnlyTheirPicture) {
    EnergeticTextHelper& feedback = *board.energeticText;
    using Type = EnergeticTextHelper::Type;
    feedback.ShowSprite(Type::Shandar, 5);
    EXPECT_TRUE(feedback.shandar->activeSelf());
    ASSERT_NE(feedback.energeticTextunui, nullptr);
    EXPECT_EQ(feedback.energeticTextunui->text, "x5");
    feedback.ShowSprite(Type::Sabash, 0);
    EXPECT_FALSE(feedback.shandar->activeSelf());
    EXPECT_TRUE(feedback.sabash->activeSelf());
    EXPECT_FALSE(feedback.energeticTextunui->gameObject().activeSelf());
    feedback.ShowSprite(Type::none, 0);
    EXPECT_FALSE(feedback.sabash->activeSelf());
    EXPECT_FALSE(feedback.ghazab->activeSelf());
}

class DisplayGiftBox : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        // Clears the gift count left by an earlier test, on which the amounts depend.
        Counter::Clear();
        // Created inactive so that its parts are all assigned before a test activates it.
        auto& o = world().CreateObject("giftBox").Active(false);
        box = &o.AddComponent<Vantu::Keyfall::GiftBoxController>();
        box->hearts = &o.AddChild("hearts").Active(false);
        box->discs = &o.AddChild("discs").Active(false);
        box->touchInputCollider = &o.AddChild("touchInput").Active(false);
        box->top = &o.AddChild("top");
        box->giftVFX = &o.AddChild("giftVFX").Active(false);
    }
    // The amounts are read only after this wait, which gives the opening time to finish.
    void OpenAndWait() {
        box->OnClickGiftBox();
        host.StepSeconds(0.6);
    }
    MuvraTest::ReadyPlayer wallet{10, 2};  // the player's record the gift box pays into
    Vantu::Keyfall::GiftBoxController* box = nullptr;
};

// The amounts are drawn at random, hence twenty rounds. The gifts are counted once, before the
// loop, and each round still pays for two, so opening and closing do not use the count up.
TEST_F(DisplayGiftBox, TwoGiftsGiveTwoOrFourDiamondsAndNoneOrTwoLives) {
    Counter::Count(Counter::KeyGift, 2);
    for (int round = 0; round < 20; ++round) {
        box->gameObject().SetActive(true);
        host.StepSeconds(0.6);
        EXPECT_TRUE(box->touchInputCollider->activeSelf());
        OpenAndWait();
        EXPECT_TRUE(box->noofDiscs == 2 || box->noofDiscs == 4) << box->noofDiscs;
        EXPECT_TRUE(box->noofHearts == 0 || box->noofHearts == 2) << box->noofHearts;
        EXPECT_EQ(box->hearts->activeSelf(), box->noofHearts > 0);
        EXPECT_TRUE(box->discs->activeSelf());
        EXPECT_FALSE(box->touchInputCollider->activeSelf());
        // Read just before ClosePopup, since closing is what pays.
        int diamonds = wallet.diamonds(), lives = wallet.lives();
        box->ClosePopup();
        EXPECT_EQ(wallet.diamonds(), diamonds + box->noofDiscs);
        EXPECT_EQ(wallet.lives(), lives + box->noofHearts);
        EXPECT_FALSE(box->gameObject().activeSelf());
    }
}

// The box is shown again but not clicked, so the amounts of the first opening must not be paid
// twice.
TEST_F(DisplayGiftBox, ClosingAgainWithoutOpeningPaysNothingMore) {
    Counter::Count(Counter::KeyGift, 1);
    box->gameObject().SetActive(true);
    OpenAndWait();
    box->ClosePopup();
    int diamonds = wallet.diamonds(), lives = wallet.lives();
    box->gameObject().SetActive(true);
    host.Step();
    box->ClosePopup();
    EXPECT_EQ(wallet.diamonds(), diamonds);
    EXPECT_EQ(wallet.lives(), lives);
}

TEST_F(DisplayGiftBox, ClosingBeforeAnyOpeningPaysZero) {
    box->gameObject().SetActive(true);
    box->ClosePopup();
    EXPECT_EQ(wallet.diamonds(), 10);
    EXPECT_EQ(wallet.lives(), 2);
}

using DisplayGhost = MuvraTest::HeadlessTest;

TEST_F(DisplayGhost, WanderingSpriteMovesToAPointFacingItsWay) {
    auto& ghost = world().CreateObject("ghost").Active(false);
    auto& wander = ghost.AddComponent<GhostMoveControll>();
    auto& right = world().CreateObject("right").At({500, 0, 0});
    wander.dotMoves = {&right.transform()};
    ghost.SetActive(true);
    host.StepSeconds(4.9);
    EXPECT_FALSE(wander.onMove);
    EXPECT_EQ(ghost.transform().position(), Platform::Vector3::zero());
    host.StepUntil([&] { return wander.onMove; }, 6);
    ASSERT_TRUE(wander.onMove);
    EXPECT_EQ(ghost.transform().localScale().x, -1);  // turned to face right
    host.StepSeconds(3.1);
    EXPECT_FALSE(wander.onMove);
    EXPECT_EQ(ghost.transform().position(), (Platform::Vector3{500, 0, 0}));
}
