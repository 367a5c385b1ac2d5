/*
 * Checks how a world becomes a list of things to draw. Build makes one pass per camera and fills
 * it with the visible items on that camera's layers, sorted for drawing, with their world
 * rectangles already worked out. TopmostAt then searches the built list for the item under a
 * screen pixel. The tests set up the scene first and build afterwards, since the list shows the
 * world as it was at the last Build.
 */
#include "platform/render/RenderList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessFixture.h"
#include "support/SceneHelpers.h"

using namespace Platform;

namespace {
class RenderListTest : public MuvraTest::HeadlessTest {
protected:
    SpriteRenderer& AddSprite(GameObject& parent, const std::string& name, int order = 0) {
        auto& o = parent.AddChild(name);
        // The name serves for both object and sprite, so an item's look tells which object it came
        // from.
        return o.AddComponent<SpriteRenderer>(Sprite(name), Vector2{10, 10}, Color::white(), order);
    }
    SpriteRenderer& AddSprite(const std::string& name, int order = 0) {
        auto& o = world().CreateObject(name);
        return o.AddComponent<SpriteRenderer>(Sprite(name), Vector2{10, 10}, Color::white(), order);
    }
    // Gives the looks of one pass in draw order, copied into strings so that a later Build cannot
    // change them.
    std::vector<std::string> Looks(const CameraPass& pass) {
        std::vector<std::string> out;
        for (const DrawItem& i : list.ItemsOf(pass)) out.emplace_back(i.look);
        return out;
    }
    RenderList list;
};
}  // namespace

TEST_F(RenderListTest, OrdersBySortingOrderThenHierarchy) {
    MuvraTest::AddPixelCamera(world());
    auto& root = world().CreateObject("root");
    AddSprite(root, "a", 1);
    AddSprite(root, "b", 0);
    auto& c = AddSprite(root, "c", 0);
    AddSprite(c.gameObject(), "c.child", 0);
    AddSprite(root, "d", -1);
    list.Build(world());
    ASSERT_EQ(list.passes().size(), 1u);
    // Order -1 comes first, then the zeros, then 1. Among the zeros the hierarchy decides: "b",
    // "c", then "c.child" straight after its parent.
    EXPECT_EQ(Looks(list.passes()[0]), (std::vector<std::string>{"d", "b", "c", "c.child", "a"}));
}

TEST_F(RenderListTest, ShowsOnlyEnabledSpritesOnActiveObjects) {
    MuvraTest::AddPixelCamera(world());
    AddSprite("shown");
    // Three separate ways to be hidden: a disabled renderer, an inactive object, and an inactive
    // parent above an active object.
    AddSprite("disabled").SetEnabled(false);
    AddSprite("hidden").gameObject().SetActive(false);
    auto& parent = world().CreateObject("parent");
    AddSprite(parent, "underHiddenParent");
    parent.SetActive(false);
    list.Build(world());
    EXPECT_EQ(Looks(list.passes()[0]), (std::vector<std::string>{"shown"}));
}

TEST_F(RenderListTest, CamerasDrawInDepthOrderOnlyTheirLayers) {
    // The deeper camera is added first, so the passes come out right only if they are sorted by
    // depth.
    MuvraTest::AddPixelCamera(world(), "ui", 5, 1u << 5);
    MuvraTest::AddPixelCamera(world(), "field", 0, 1u << 0);
    AddSprite("tile");
    AddSprite("button").gameObject().SetLayer(5);
    // Neither camera's mask has bit 9, so this sprite appears in no pass.
    AddSprite("nowhere").gameObject().SetLayer(9);
    list.Build(world());
    ASSERT_EQ(list.passes().size(), 2u);
    EXPECT_EQ(list.passes()[0].camera->gameObject().name(), "field");
    EXPECT_EQ(Looks(list.passes()[0]), (std::vector<std::string>{"tile"}));
    EXPECT_EQ(Looks(list.passes()[1]), (std::vector<std::string>{"button"}));
}

TEST_F(RenderListTest, WorldRectFollowsScalePivotAndFlipsOnNegativeScale) {
    MuvraTest::AddPixelCamera(world());
    auto& parent = world().CreateObject("board").At({100, 50}).Scaled({2, 2, 1});
    auto& s = AddSprite(parent, "tile");
    s.gameObject().At({10, 0}).Scaled({-1, 3, 1});
    s.size = {20, 10};
    s.pivot = {0.5f, 0};
    s.color = Color(0, 0, 0, 0.5f);
    list.Build(world());
    ASSERT_EQ(list.items().size(), 1u);
    const DrawItem& item = list.items()[0];
    // position 100 + 2·10 = 120; width 20·|−1·2| = 40; height 10·3·2 = 60; pivot at the bottom centre.
    EXPECT_EQ(item.rect, (Rect{100, 50, 40, 60}));
    // The sign of the scale goes into the flips while the width stays positive: -1·2 is below zero
    // in x, 3·2 is above it in y.
    EXPECT_TRUE(item.flipX);
    EXPECT_FALSE(item.flipY);
    EXPECT_EQ(item.color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(item.kind, DrawKind::Sprite);
}

TEST_F(RenderListTest, LeavesOutWhatIsOutsideTheView) {
    MuvraTest::AddPixelCamera(world());
    AddSprite("inside").gameObject().At({535, 0});   // its left half is in view
    // A sprite 10 wide placed at 560 lies wholly past that edge, so it gets no item.
    AddSprite("outside").gameObject().At({560, 0});  // 540 is the view's right edge
    list.Build(world());
    EXPECT_EQ(Looks(list.passes()[0]), (std::vector<std::string>{"inside"}));
}

TEST_F(RenderListTest, TopmostAtPicksTheLastDrawnUnderThePoint) {
    MuvraTest::AddPixelCamera(world());
    AddSprite("back", 0);
    // Added second but given the highest order, so being found on top shows that draw order counts
    // and not the order of adding.
    AddSprite("front", 2);
    AddSprite("middle", 1);
    list.Build(world());
    auto any = [](const DrawItem&) { return true; };
    // TopmostAt takes screen pixels, so the world point is converted first. (2, 2) lies within all
    // three sprites.
    const DrawItem* hit = list.TopmostAt(MuvraTest::PixelOf(world(), {2, 2}), any);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->look, "front");
    auto notFront = [](const DrawItem& i) { return i.look != "front"; };
    // An item the filter refuses does not end the search; it goes on to the next one below.
    EXPECT_EQ(list.TopmostAt(MuvraTest::PixelOf(world(), {2, 2}), notFront)->look, "middle");
    EXPECT_EQ(list.TopmostAt(MuvraTest::PixelOf(world(), {50, 50}), any), nullptr);
}

TEST_F(RenderListTest, RebuildingDoesNotAllocateOnceWarm) {
    MuvraTest::AddPixelCamera(world());
    for (int i = 0; i < 200; ++i)
        AddSprite(MuvraTest::Numbered("s", i), i % 7).gameObject().At({i * 2.0f, 0});
    auto& caption =
        world().CreateObject("caption").AddComponent<Label>("Latin", 30, Color::white(), "wraps a b c");
    // A wrapped caption brings text layout into the measured builds as well.
    caption.wrapWidth = 100;
    // The first Build may allocate while its storage grows, so it runs before counting starts.
    list.Build(world());
    {
        // Without this check a counter that never counted would also give the 0 expected below.
        MuvraTest::AllocationScope probe;  // the counter is really in place
        auto p = std::make_unique<int>(1);
        ASSERT_EQ(probe.count(), 1u);
    }
    MuvraTest::AllocationScope scope;
    for (int i = 0; i < 10; ++i) list.Build(world());
    EXPECT_EQ(scope.count(), 0u);
    // The 200 sprites and the caption are all there, so the zero was not reached by building an
    // empty list.
    EXPECT_EQ(list.items().size(), 201u);
}
