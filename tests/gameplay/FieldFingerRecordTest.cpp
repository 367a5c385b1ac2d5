// Finger records: one per finger while it is down, gone at its release, made again at its next touch,
// however many fingers the screen reports at once.
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace BoardTest;

TEST_F(BoardFixture, AReleasedFingersRecordIsGoneAndItsNextTouchMakesAFreshOne) {
    Play();
    AddTile(TileType::Normal, 1, 1200);
    // More fingers than the records kept warm: each still gets its own record.
    const int fingers = static_cast<int>(InGameUIController::FINGER_ROOM) + 4;
    for (int f = 1; f <= fingers; ++f) host.Press(ScreenOfField(20.0f * f, 100), f);
    host.Step();
    ASSERT_EQ(field().dicTouchCover.size(), static_cast<size_t>(fingers));
    for (int f = 1; f <= fingers; ++f) {
        ASSERT_TRUE(field().dicTouchCover.contains(f)) << f;
        EXPECT_EQ(field().dicTouchCover.at(f).fingerId, f);
        EXPECT_EQ(field().dicTouchCover.at(f).phase, Platform::TouchPhase::Began);
    }
    for (int f = 1; f <= fingers; f += 2) host.Release(f);
    host.Step();
    for (int f = 1; f <= fingers; ++f) EXPECT_EQ(field().dicTouchCover.contains(f), f % 2 == 0) << f;

    host.Press(ScreenOfField(40, 100), 3);
    host.Step();
    ASSERT_TRUE(field().dicTouchCover.contains(3));
    EXPECT_EQ(field().dicTouchCover.at(3).fingerId, 3);
    EXPECT_EQ(field().dicTouchCover.at(3).phase, Platform::TouchPhase::Began);
    EXPECT_EQ(field().dicTouchCover.at(3).position.xy(), ScreenOfField(40, 100));
}
