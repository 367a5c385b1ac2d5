/*
 * Steps a three-state Animator at a fixed frame rate and checks when it changes state. Make puts
 * the animator on a new object and builds its graph; the tests then set parameters, step the host
 * and read the state back. A parameter set between steps changes the state only once the next step
 * runs.
 */
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

using namespace Platform;

namespace {
class AnimatorTest : public MuvraTest::HeadlessTest {
protected:
    // A step is 0.1 s, so Pop's 0.3 s outlasts the two steps after its entry but not the next two.
    void SetUp() override { host.SetFramesPerSecond(10); }
    Animator& Make() {
        auto& a = world().CreateObject("tile").AddComponent<Animator>();
        a.AddState("Idle")
            .AddState("Pop", 0.3f, "Idle")
            .AddState("Glow")
            .AddTransition("*", "Pop", "pop")
            .AddTransition("Idle", "Glow", "", {"glowing", 1})
            .AddTransition("Glow", "Idle", "", {"glowing", 0});
        return a;
    }
};
}  // namespace

TEST_F(AnimatorTest, TriggerIsUsedUpAndTimedStateMovesOn) {
    Animator& a = Make();
    EXPECT_EQ(a.currentState(), "Idle");
    a.SetTrigger("pop");
    EXPECT_TRUE(a.IsTriggerSet("pop"));
    EXPECT_EQ(a.currentState(), "Idle");  // transitions happen in the animation step
    host.Step();
    EXPECT_EQ(a.currentState(), "Pop");
    EXPECT_FALSE(a.IsTriggerSet("pop"));
    host.Step(2);
    EXPECT_EQ(a.currentState(), "Pop");
    host.Step(2);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(a.triggerHistory(), (std::vector<std::string>{"pop"}));
}

TEST_F(AnimatorTest, BoolConditionsHoldWithoutRestartingTheState) {
    Animator& a = Make();
    a.SetBool("glowing", true);
    host.Step();
    EXPECT_EQ(a.currentState(), "Glow");
    host.Step(3);
    // Entry leaves the time at zero; re-entering Glow while its condition holds would keep it
    // there.
    EXPECT_NEAR(a.stateTime(), 0.3f, 1e-5);
    a.SetBool("glowing", false);
    host.Step();
    EXPECT_EQ(a.currentState(), "Idle");
    // 2 equals neither 1 nor 0; a mere nonzero test would enter Glow.
    a.SetInteger("glowing", 2);  // an int compares exactly
    host.Step();
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorTest, HidingDropsTriggersAndShowingStartsAtTheEntryState) {
    Animator& a = Make();
    a.Play("Glow");
    a.SetTrigger("pop");
    a.gameObject().SetActive(false);
    host.Step(3);
    EXPECT_FALSE(a.IsTriggerSet("pop"));
    a.gameObject().SetActive(true);
    EXPECT_EQ(a.currentState(), "Idle");
    // A trigger that had outlived the hiding would enter Pop in this step.
    host.Step();
    EXPECT_EQ(a.currentState(), "Idle");
}
