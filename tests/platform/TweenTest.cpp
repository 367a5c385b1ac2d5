/*
 * Steps tweens through a headless world at ten frames a second and compares positions, opacity and
 * callbacks with values worked out by hand. A call on Tweens starts a tween on a transform, a
 * drawable, a colour or a plain number; the returned handle sets its options and later stops or
 * reverses it, while the world's frames move it on. Sequences take tweens in as steps and play
 * them on one shared timeline. Options are set before the first step, so they apply from the
 * start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"
#include "support/SceneHelpers.h"

using namespace Platform;

namespace {
// Ten frames a second: tween times land on whole frames.
class TweenTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override { host.SetFramesPerSecond(10); }
    GameObject& Object(const std::string& name = "o") { return world().CreateObject(name); }
};

// The expected value is the fraction of the way covered, not a position: 0 is the start and 1 the
// target.
struct EaseCase {
    Ease ease;
    int frames;  // of a one-second tween
    float expected;
};
class TweenEase : public TweenTest, public testing::WithParamInterface<EaseCase> {};
}  // namespace

TEST_P(TweenEase, MoveLocalYFollowsTheCurve) {
    auto& o = Object().At({7, 100, 0});
    Tweens::MoveLocalY(o.transform(), 200, 1.0f).SetEase(GetParam().ease);
    host.Step(GetParam().frames);
    // From 100 to 200, so OutQuad after 2 of 10 frames gives 1 - 0.8 * 0.8 = 0.36 and y = 136.
    // InOutQuad after 8 gives 1 - 2 * 0.2 * 0.2 = 0.92 and y = 192.
    EXPECT_NEAR(o.transform().localPosition().y, 100 + 100 * GetParam().expected, 1e-3);
    EXPECT_EQ(o.transform().localPosition().x, 7);  // other axes are left alone
}

// The row with 14 frames runs past the end and must stay on the target, not overshoot.
INSTANTIATE_TEST_SUITE_P(Curves, TweenEase,
                         testing::Values(EaseCase{Ease::Linear, 2, 0.2f}, EaseCase{Ease::Linear, 5, 0.5f},
                                         EaseCase{Ease::OutQuad, 2, 0.36f}, EaseCase{Ease::OutQuad, 5, 0.75f},
                                         EaseCase{Ease::InOutQuad, 2, 0.08f},
                                         EaseCase{Ease::InOutQuad, 8, 0.92f},
                                         EaseCase{Ease::InQuad, 5, 0.25f}, EaseCase{Ease::OutQuad, 10, 1.0f},
                                         EaseCase{Ease::OutQuad, 14, 1.0f}),
                         [](const auto& info) {
                             // Test names must be unique and without punctuation, hence curve plus
                             // frame count. An Ease not listed here falls through to "InOutQuad",
                             // so a new one needs its own branch.
                             const char* curve = info.param.ease == Ease::Linear    ? "Linear"
                                                 : info.param.ease == Ease::OutQuad ? "OutQuad"
                                                 : info.param.ease == Ease::InQuad  ? "InQuad"
                                                                                    : "InOutQuad";
                             return curve + std::string("After") + std::to_string(info.param.frames) +
                                    "Frames";
                         });

TEST_F(TweenTest, CompletesOnceThenIsKilled) {
    auto& parent = Object("parent").At({50, 0, 0});
    auto& o = parent.AddChild("child");
    int completed = 0;
    Tween t = Tweens::Move(o.transform(), {150, 20, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    host.Step(5);
    EXPECT_EQ(o.transform().position(), (Vector3{150, 20, 0}));
    // Move aims at a world position: with the parent at x = 50, reaching 150 leaves a local x of
    // 100.
    EXPECT_EQ(o.transform().localPosition(), (Vector3{100, 20, 0}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    host.Step(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayWaitsAndStartsFromTheValueAtItsStart) {
    auto& o = Object();
    auto& s = o.AddComponent<SpriteRenderer>();
    Tweens::Fade(s, 0, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    host.Step(3);
    EXPECT_EQ(s.alpha(), 1);
    // Changed during the delay, after 3 of its 5 frames. The next two frames finish the delay and
    // five more are half of the fade, so it must start from 0.5 and not from the 1 it had when
    // created.
    s.SetAlpha(0.5f);
    host.Step(2 + 5);
    EXPECT_NEAR(s.alpha(), 0.25f, 1e-4);  // half-way from 0.5
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    struct Case {
        bool complete;
        float x;
        int callbacks;
    };
    // Three of ten frames bring x to 30. A plain kill leaves it there without a callback; a
    // completing kill jumps to 100 and calls back once. The ten frames afterwards must change
    // nothing.
    for (Case c : {Case{false, 30, 0}, Case{true, 100, 1}}) {
        auto& o = Object();
        int completed = 0;
        Tween t =
            Tweens::MoveX(o.transform(), 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        host.Step(3);
        t.Kill(c.complete);
        host.Step(10);
        EXPECT_NEAR(o.transform().position().x, c.x, 1e-3) << c.complete;
        EXPECT_EQ(completed, c.callbacks);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, KeptTweenPlaysBackwardsAndForwardAgain) {
    auto& o = Object();
    // Without auto-kill the handle stays active after completion, which is what allows it to be
    // played again.
    Tween t = Tweens::Scale(o.transform(), 2.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    host.Step(5);
    EXPECT_EQ(o.transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    t.PlayBackwards();
    host.Step(2);
    // Each frame is a fifth of the way, or 0.2 in scale: two back from 2 give 1.6, and one forward
    // gives 1.8.
    EXPECT_NEAR(o.transform().localScale().x, 1.6f, 1e-4);
    t.PlayForward();
    host.Step(1);
    EXPECT_NEAR(o.transform().localScale().x, 1.8f, 1e-4);
    t.PlayBackwards();
    // Four frames would be enough to get back to 1; the others check that it rests there and does
    // not run past its start.
    host.Step(10);
    EXPECT_EQ(o.transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, SequenceRunsAppendedStepsInTurnAndJoinedOnesTogether) {
    auto& o = Object();
    auto& s = o.AddComponent<SpriteRenderer>();
    std::vector<std::string> journal;
    Sequence seq = Tweens::NewSequence(&o);
    // Move and fade share 0 to 0.5 s, the pause lasts until 0.8 s, the callback takes no time and
    // the last move ends at 1.0 s. Join starts its tween together with the step before it and adds
    // nothing to the length here.
    seq.Append(Tweens::MoveLocalY(o.transform(), 100, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::Fade(s, 0, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.3f)
        .AppendCallback([&] { journal.push_back("callback@" + std::to_string(world().time().frameCount)); })
        .Append(Tweens::MoveLocalX(o.transform(), 50, 0.2f).SetEase(Ease::Linear));
    seq.OnComplete([&] { journal.push_back("done@" + std::to_string(world().time().frameCount)); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    host.Step(3);
    EXPECT_NEAR(o.transform().localPosition().y, 60, 1e-3);
    EXPECT_NEAR(s.alpha(), 0.4f, 1e-4);
    EXPECT_EQ(o.transform().localPosition().x, 0);
    host.Step(5);  // 0.8 s: the interval is over
    EXPECT_EQ(journal, (std::vector<std::string>{"callback@8"}));
    EXPECT_NEAR(o.transform().localPosition().x, 0, 1e-3);
    host.Step(1);
    EXPECT_NEAR(o.transform().localPosition().x, 25, 1e-3);
    // One frame would finish the sequence; the extra two show that "done" is noted at frame 10 and
    // just once.
    host.Step(3);
    EXPECT_EQ(o.transform().localPosition(), (Vector3{50, 100, 0}));
    EXPECT_EQ(journal, (std::vector<std::string>{"callback@8", "done@10"}));
}

TEST_F(TweenTest, TimeScaleIndependentTweenRunsWhileTheGameIsPaused) {
    auto& a = Object("scaled");
    auto& b = Object("independent");
    Tweens::MoveX(a.transform(), 10, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveX(b.transform(), 10, 1.0f).SetEase(Ease::Linear).SetTimeScaleIndependent();
    Time::SetTimeScale(0);
    host.Step(5);
    EXPECT_EQ(a.transform().position().x, 0);
    EXPECT_NEAR(b.transform().position().x, 5, 1e-4);
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly) {
    auto& o = Object();
    auto& s = o.AddComponent<SpriteRenderer>();
    int completed = 0;
    Tween move = Tweens::MoveX(o.transform(), 10, 1.0f).OnComplete([&] { ++completed; });
    // Made without an object, unlike the sequence above, so it is not tied to the one destroyed.
    // Its fade and pause take 0.4 s, so its callback comes after the destroy at 0.2 s and is the
    // single one counted.
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Fade(s, 0, 0.2f)).AppendInterval(0.2f).AppendCallback([&] { ++completed; });
    host.Step(2);
    world().Destroy(&o);
    host.Step(20);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completed, 1);  // the sequence goes on without its dead step
    // Neither the stopped tween nor the finished sequence may stay behind in the manager.
    EXPECT_EQ(world().Service<TweenManager>().activeCount(), 0);
}

TEST_F(TweenTest, FadeStopsWhenOnlyItsDrawableIsRemoved) {
    auto& o = Object();
    auto& s = o.AddComponent<SpriteRenderer>();
    Tween fade = Tweens::Fade(s, 0, 1.0f);
    Tween move = Tweens::MoveX(o.transform(), 10, 1.0f).SetEase(Ease::Linear);
    host.Step(2);
    // Removes the component and leaves its object: the fade depends on the renderer, the move on
    // the transform, so just the fade ends.
    world().Destroy(&s);
    host.Step(3);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(move.IsPlaying());
    EXPECT_NEAR(o.transform().position().x, 5, 1e-4);
}

TEST_F(TweenTest, SequenceInsideASequence) {
    auto& o = Object();
    Sequence inner = Tweens::NewSequence();
    // The second move must take its start from where the first one ends, at 10. If it read x when
    // it was created, it would go from 0 to 0 and the way back would not be seen.
    inner.Append(Tweens::MoveLocalX(o.transform(), 10, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocalX(o.transform(), 0, 0.2f).SetEase(Ease::Linear));
    Sequence outer = Tweens::NewSequence();
    outer.AppendInterval(0.1f).Append(inner).Append(Tweens::MoveLocalY(o.transform(), 5, 0.1f));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.6f);
    host.Step(2);
    // The outer pause uses 0.1 s, so 0.2 s outside is 0.1 s inside, halfway to 10. At 0.4 s the
    // inner time is 0.3 s, halfway back.
    EXPECT_NEAR(o.transform().localPosition().x, 5, 1e-3);
    host.Step(2);
    EXPECT_NEAR(o.transform().localPosition().x, 5, 1e-3);  // on its way back
    host.Step(2);
    EXPECT_EQ(o.transform().localPosition(), (Vector3{0, 5, 0}));
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, ValueFadeOfAColourAndYoyoLoops) {
    std::vector<float> seen;
    Tweens::Value(10, 20, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Color panel = Color::white();
    Tweens::Fade(panel, 0, 0.4f).SetEase(Ease::Linear);
    auto& o = Object();
    // Three loops of two frames each: 0 to 10, back to 0, and to 10 again, ending at frame 6.
    Tweens::MoveX(o.transform(), 10, 0.2f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    host.Step(3);
    EXPECT_NEAR(o.transform().position().x, 5, 1e-4);  // coming back in the second loop
    host.Step(3);
    // One call per frame with 12, 14, 16, 18 and 20: the start value is not reported, and the
    // sixth frame adds nothing after the end.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[0], 12, 1e-4);
    EXPECT_EQ(seen[4], 20);
    EXPECT_EQ(panel.a, 0);
    EXPECT_EQ(o.transform().position().x, 10);  // odd loop count ends at the far end
}

TEST_F(TweenTest, KillByTargetAndDelayedCall) {
    auto& o = Object();
    Tweens::MoveX(o.transform(), 10, 1.0f);
    Tweens::Scale(o.transform(), 3.0f, 1.0f);
    int called = 0;
    Tweens::DelayedCall(0.3f, [&] { ++called; });
    // Both tweens are found through the object although they were started on its transform, and
    // the count is returned. The delayed call has no target, so it survives and fires at the third
    // frame.
    EXPECT_EQ(Tweens::Kill(o, false), 2);
    host.Step(2);
    EXPECT_EQ(called, 0);
    host.Step(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(o.transform().position().x, 0);
}
