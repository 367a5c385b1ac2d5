// The board's static notifications: a removed listener is let go of at once, not at the next raise
// (an event that is seldom raised kept every board's removed listener, and what it held, for good),
// while a listener that removes itself, or another, during a raise is still safe.
#include <gtest/gtest.h>

#include <memory>

#include "gameplay/ports/GameplayEvent.h"

namespace {

TEST(GameplayEvent, ARemovedListenerIsLetGoOfWithoutARaise) {
    GameplayPorts::GameplayEvent event;
    auto held = std::make_shared<int>(0);
    for (int board = 0; board < 3; ++board) {
        const int token = event.Add([held] { ++*held; });
        event.Remove(token);
    }
    EXPECT_EQ(held.use_count(), 1) << "removed listeners still hold what they captured";
    EXPECT_FALSE(event.HasListeners());
}

TEST(GameplayEvent, ListenersRemovedDuringARaiseAreSkippedAndLetGoOfAfterIt) {
    GameplayPorts::GameplayEvent event;
    auto held = std::make_shared<int>(0);
    int calls = 0, second = 0;
    int first = 0;
    first = event.Add([&] {
        ++calls;
        event.Remove(first);   // itself
        event.Remove(second);  // the one after it, not called in this raise
    });
    second = event.Add([held, &calls] { calls += 100; });
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(held.use_count(), 1);
    event.Raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
