/*
 * Checks how a particle effect emits, ages and ends its dots, and how the render list draws them.
 * Time moves only through host.Step, and the fixture's numbers are picked so that the dot count
 * after a step can be worked out by hand. An effect has two separate ends: emission stops first,
 * and the effect stays alive until its last dot has died.
 */
#include "platform/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include "platform/render/RenderList.h"
#include "support/HeadlessFixture.h"
#include "support/SceneHelpers.h"

using namespace Platform;

namespace {
class ParticleEffectTest : public MuvraTest::HeadlessTest {
protected:
    // One step is 0.1 s, so a rate of 10 gives one dot a step and a lifetime of 0.3 s lasts three
    // steps.
    void SetUp() override { host.SetFramesPerSecond(10); }
    ParticleEffect& Make(const std::string& name = "fx") {
        auto& p = world().CreateObject(name).AddComponent<ParticleEffect>();
        p.burst = 5;
        p.rate = 10;
        p.duration = 0.5f;
        p.lifetime = 0.3f;
        p.maxParticles = 8;
        p.speed = 100;
        p.speedJitter = 20;
        return p;
    }
};
}  // namespace

TEST_F(ParticleEffectTest, BurstThenRateUntilDurationCappedByMax) {
    ParticleEffect& p = Make();
    EXPECT_FALSE(p.shown());
    p.Play();
    EXPECT_EQ(p.particles().size(), 5u);
    EXPECT_TRUE(p.isPlaying());
    host.Step();  // one more per 0.1 s
    EXPECT_EQ(p.particles().size(), 6u);
    host.Step(2);  // the burst dies at 0.3 s, two more were born
    // 6 dots, plus 2 born, less the 5 of the burst, leaves 3.
    EXPECT_EQ(p.particles().size(), 3u);
    host.Step(2);  // 0.5 s: emission ends
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.IsAlive());
    // A dot born as late as 0.5 s is dead by 0.8 s, which these three steps reach.
    host.Step(3);
    EXPECT_FALSE(p.IsAlive());
    EXPECT_FALSE(p.shown());

    p.burst = 50;
    p.Play();
    EXPECT_EQ(p.particles().size(), 8u);
}

TEST_F(ParticleEffectTest, SameSeedSameDotsAndStopClears) {
    ParticleEffect& a = Make("a");
    ParticleEffect& b = Make("b");
    a.gravity = b.gravity = {0, -500};
    a.Play();
    b.Play();
    host.Step(2);
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (size_t i = 0; i < a.particles().size(); ++i)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    // Guards against an empty match: two effects whose dots all sat on one spot would also have
    // equal positions.
    EXPECT_NE(a.particles()[0].position, a.particles()[1].position);
    EXPECT_LT(a.particles()[0].color.a, 1.0f);  // fading
    // Passing true removes the living dots at once, so the effect is dead without another step.
    a.Stop(true);
    EXPECT_FALSE(a.IsAlive());
}

TEST_F(ParticleEffectTest, LoopingKeepsEmittingAndTheRenderListBoxesTheDots) {
    MuvraTest::AddPixelCamera(world());
    ParticleEffect& p = Make();
    p.loop = true;
    p.spreadDegrees = 0;  // straight up
    p.speedJitter = 0;
    p.gameObject().At({100, 0});
    p.Play();
    // 1.2 s is well past the 0.5 s duration, so still playing here proves the loop.
    host.Step(12);
    EXPECT_TRUE(p.isPlaying());
    RenderList list;
    list.Build(world());
    ASSERT_EQ(list.items().size(), 1u);
    const DrawItem& item = list.items()[0];
    EXPECT_EQ(item.kind, DrawKind::Particles);
    EXPECT_FLOAT_EQ(item.rect.x, 94);  // dots 12 wide, all on x = 100
    EXPECT_FLOAT_EQ(item.rect.width, 12);
    // Dots of different ages have risen to different heights, so the one box around them is taller
    // than a single dot.
    EXPECT_GT(item.rect.height, 12);
}
