// Callbacks that outlive their owner: guarded ones run while the owner lives and do nothing after.
#include "platform/core/Lifetime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "support/HeadlessFixture.h"

namespace {
using Platform::Lifetime;

// The callbacks are declared outside the inner block, so they outlive the owner. Only the call
// made inside adds to the total, so it stays at 2 and does not reach 7.
TEST(Lifetime, AGuardedCallbackRunsUntilTheLifetimeEndsThenDoesNothing) {
    int calls = 0;
    std::function<void(int)> callback;
    std::function<int()> value;
    {
        Lifetime owner;
        callback = owner.Guard([&calls](int n) { calls += n; });
        value = owner.Guard([] { return 7; });
        callback(2);
        EXPECT_EQ(value(), 7);
    }
    callback(5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(value(), 0) << "a dropped callback gives its type's default";
}

TEST(Lifetime, EndDropsWhatWasGuardedSoFarOnly) {
    Lifetime owner;
    int calls = 0;
    auto before = owner.Guard([&calls] { ++calls; });
    owner.End();
    auto after = owner.Guard([&calls] { calls += 10; });
    before();
    // Only this call may count: 10 means the guard made before End was dropped, where 11 would
    // mean that both ran.
    after();
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(before.OwnerAlive());
    EXPECT_TRUE(after.OwnerAlive());
}

TEST(Lifetime, ACopyIsAnotherOwner) {
    // Held by pointer so that the original can be destroyed while its copy is still in scope.
    auto original = std::make_unique<Lifetime>();
    Lifetime copy = *original;
    int calls = 0;
    auto ofCopy = copy.Guard([&calls] { ++calls; });
    original.reset();
    ofCopy();
    EXPECT_EQ(calls, 1) << "the copy's callbacks ended with the original";
}

class Counter : public Platform::Behaviour {
public:
    // Points at the test's own int, so the count can still be read once the component is gone.
    int* hits = nullptr;
    std::function<void()> Later() {
        // The lambda holds a bare this, which is why it goes through Guard before it leaves the
        // object.
        return Guard([this] { ++*hits; });
    }
};

using BehaviourGuard = MuvraTest::HeadlessTest;

TEST_F(BehaviourGuard, ABehavioursCallbacksEndWhenItIsDestroyed) {
    int hits = 0;
    auto& object = world().CreateObject("counter");
    auto& counter = object.AddComponent<Counter>();
    counter.hits = &hits;
    auto answer = counter.Later();
    answer();
    world().Destroy(&object);
    // Destroy leaves the object in place until the frame ends, so a step has to run before the
    // second call.
    host.Step(1);
    answer();  // would touch the destroyed behaviour
    EXPECT_EQ(hits, 1);
}

}  // namespace
