// Gifts on the board: one object per gift on the board at once, and none carried into the next run.
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace BoardTest;

namespace {
int GiftsUnder(const Platform::GameObject& parent) {
    int n = 0;
    for (auto& c : parent.children()) n += c->name() == "gift";
    return n;
}
}  // namespace

TEST_F(BoardFixture, AGiftLeftOnTheBoardIsNotTakenInTheNextRun) {
    Play();
    field().CreateNewGift({0, 1200 - 1140, 0}, 2);
    ASSERT_EQ(GiftsUnder(board.lineRoot->gameObject()), 1);
    field().ResetForNewGame();
    Play();
    Touch(272 * 2 + 136, 1260);  // where the old gift stood
    Lift();
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyGift), 0);
    EXPECT_EQ(sound.Played(1), 0);
}

TEST_F(BoardFixture, ATakenGiftIsPlacedAgainRatherThanMadeAnew) {
    Play();
    field().CreateNewGift({0, 1200 - 1140, 0}, 2);
    Touch(272 * 2 + 136, 1260);
    Lift();
    ASSERT_EQ(Counter::GetQuantity(Counter::KeyGift), 1);
    field().CreateNewGift({0, 1700 - 1140, 0}, 1);
    EXPECT_EQ(GiftsUnder(board.lineRoot->gameObject()), 1);
    Touch(272 + 136, 1760);
    Lift();
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyGift), 2);
    // Two on the board at once are two objects.
    field().CreateNewGift({0, 2200 - 1140, 0}, 0);
    field().CreateNewGift({0, 2700 - 1140, 0}, 3);
    EXPECT_EQ(GiftsUnder(board.lineRoot->gameObject()), 2);
}
