// The frame loop draws a frame only when it shows something new: a screen where nothing moves asks
// for no frame, while every kind of change that shows (a tween, a label's text, a colour, the camera,
// a particle) asks for one, as does an explicit request.
#include "platform/render/RedrawSignal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Label.h"
#include "support/HeadlessFixture.h"
#include "support/SceneHelpers.h"

using namespace Platform;

namespace {

// Builds one world holding a camera, a sprite and a label, then plays the window loop's part by
// hand. The raw pointers are borrowed from components the world owns, so they hold only while
// those objects live; the render list is kept between frames and rebuilt in each.
class RedrawSignalTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        camera = &MuvraTest::AddPixelCamera(world());
        auto& s = world().CreateObject("tile");
        sprite = &s.AddComponent<SpriteRenderer>(Sprite("tile"), Vector2{10, 10}, Color::white(), 0);
        label = &world().CreateObject("score").AddComponent<Label>("Latin", 40, Color::white(), "12");
    }
    // Steps one frame and asks the signal as the window's loop does.
    bool Frame() {
        // The order matters: the step applies tweens and other updates, the list then captures the
        // scene as it now stands, and the signal judges that list.
        host.Step();
        list.Build(world());
        return signal().NeedsFrame(list, world().screenWidth(), world().screenHeight());
    }
    RedrawSignal& signal() { return world().Service<RedrawSignal>(); }
    RenderList list;
    Camera* camera = nullptr;
    SpriteRenderer* sprite = nullptr;
    Label* label = nullptr;
};

TEST_F(RedrawSignalTest, AStillScreenAsksForNoFrameAfterItsFirst) {
    EXPECT_TRUE(Frame());
    // The first call counts as drawn and these thirty as skipped, which gives the 1 and 30 read
    // below.
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(Frame()) << "frame " << i;
    EXPECT_EQ(signal().framesDrawn(), 1u);
    EXPECT_EQ(signal().framesSkipped(), 30u);
    signal().Request();
    // A request is used up by one frame: the next still one is skipped again.
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(Frame());
}

struct ChangeCase {
    // Becomes the test's suffix, so it must be unique and made of letters, digits or underscores.
    const char* name;
    std::function<void(World&, Camera&, SpriteRenderer&, Label&)> change;
};

class EveryChange : public RedrawSignalTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(EveryChange, ThatShowsAsksForOneFrame) {
    Frame();
    // Stops here if the scene is not yet still, since the frame asked for below would then prove
    // nothing about the change.
    ASSERT_FALSE(Frame());
    GetParam().change(world(), *camera, *sprite, *label);
    EXPECT_TRUE(Frame()) << GetParam().name;
}

// Each case alters one thing. LabelFont, for instance, leaves the text "12" as it was and swaps
// the font alone, so comparing texts would not be enough to notice it.
INSTANTIATE_TEST_SUITE_P(
    Changes, EveryChange,
    testing::Values(
        ChangeCase{"Moved",
                   [](auto&, Camera&, SpriteRenderer& s, Label&) {
                       s.transform().SetLocalPosition({3, 0, 0});
                   }},
        ChangeCase{"Tinted",
                   [](auto&, Camera&, SpriteRenderer& s, Label&) {
                       s.color = Color{1, 0, 0, 1};
                   }},
        ChangeCase{"Faded", [](auto&, Camera&, SpriteRenderer& s, Label&) { s.SetAlpha(0.5f); }},
        ChangeCase{"Hidden", [](auto&, Camera&, SpriteRenderer& s, Label&) { s.SetEnabled(false); }},
        ChangeCase{"CountdownSecond", [](auto&, Camera&, SpriteRenderer&, Label& l) { l.SetText("11"); }},
        ChangeCase{"LabelFont", [](auto&, Camera&, SpriteRenderer&, Label& l) { l.font = "Cjk"; }},
        ChangeCase{"CameraMoved",
                   [](auto&, Camera& c, SpriteRenderer&, Label&) {
                       c.transform().SetLocalPosition({0, 5, -10});
                   }},
        ChangeCase{"CameraBackground",
                   [](auto&, Camera& c, SpriteRenderer&, Label&) {
                       c.backgroundColor = Color{0.2f, 0.2f, 0.2f, 1};
                   }},
        ChangeCase{"NewObject",
                   [](World& w, Camera&, SpriteRenderer&, Label&) {
                       w.CreateObject("badge").AddComponent<SpriteRenderer>(Sprite("badge"), Vector2{4, 4});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedrawSignalTest, ATweenDrawsEveryFrameItMovesAndNoneOnceItEnds) {
    Frame();
    Tweens::MoveX(sprite->transform(), 100, 0.5f);
    int drawn = 0;
    // Each true adds one. Half a second is 30 steps, and 28 leaves room for a step at either end
    // that moves nothing.
    for (int i = 0; i < 30; ++i) drawn += Frame();
    EXPECT_GE(drawn, 28);  // half a second at 60 frames a second
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(Frame());
}

TEST_F(RedrawSignalTest, ATweenThatOnlyWaitsDrawsNothing) {
    Frame();
    bool called = false;
    Tweens::DelayedCall(0.2f, [&] { called = true; });
    // Twenty steps last a third of a second, so the 0.2 s delay runs out inside the loop and the
    // call itself asks for no frame either.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(Frame()) << "frame " << i;
    EXPECT_TRUE(called);
}

TEST_F(RedrawSignalTest, LiveParticlesDrawEveryFrame) {
    Frame();
    auto& effect = world().CreateObject("burst").AddComponent<ParticleEffect>();
    effect.loop = true;
    effect.burst = 10;  // live particles from the first frame, each moving
    effect.Play();
    // Takes the frame in which the effect first shows, so the ten counted next owe their redraw to
    // particles in motion.
    Frame();
    int drawn = 0;
    for (int i = 0; i < 10; ++i) drawn += Frame();
    EXPECT_EQ(drawn, 10);
}

}  // namespace
