/*
 * Checks point queries against box colliders: the world bounds of a box, which collider answers
 * when several overlap, and which are skipped. Colliders register with the world's physics service
 * when they are added, and the order of adding decides the winner. The queries are static calls
 * that need no step in between, so a change to an object shows in the next query.
 */
#include "platform/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "support/HeadlessFixture.h"

using namespace Platform;

namespace {
class Physics2DTest : public MuvraTest::HeadlessTest {
protected:
    BoxCollider2D& AddBox(const std::string& name, Vector3 at, Vector2 size, int layer = 0) {
        auto& o = world().CreateObject(name).At(at).OnLayer(layer);
        return o.AddComponent<BoxCollider2D>(size);
    }
    // Turns a miss into "none", so that hits and misses compare as plain text.
    static std::string NameOf(const BoxCollider2D* c) { return c ? c->gameObject().name() : "none"; }
};
}  // namespace

TEST_F(Physics2DTest, BoxFollowsScaleAndOffset) {
    auto& parent = world().CreateObject("board").At({100, 0}).Scaled({2, 1, 1});
    auto& box =
        parent.AddChild("tile").At({10, 20}).AddComponent<BoxCollider2D>(Vector2{10, 40}, Vector2{5, 0});
    // centre x = 100 + 2·(10 + 5) = 130, width 20; centre y = 20, height 40.
    EXPECT_EQ(box.bounds(), (Rect{120, 0, 20, 40}));
    struct Case {
        Vector2 point;
        bool hit;
    };
    // The edges count as inside, so both corners (120, 0) and (140, 40) hit. The last point, x =
    // 110, would also hit if the offset were ignored, since the box would then span 110 to 130.
    for (Case c : {Case{{130, 20}, true}, Case{{120, 0}, true}, Case{{140, 40}, true},
                   Case{{119.9f, 20}, false}, Case{{130, 40.1f}, false}, Case{{110, 20}, false}}) {
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == &box, c.hit) << c.point.x << "," << c.point.y;
    }
}

TEST_F(Physics2DTest, FirstAddedWinsAndMaskFilters) {
    AddBox("ui", {0, 0}, {100, 100}, 5);
    AddBox("tileA", {0, 0}, {50, 50}, 8);
    AddBox("tileB", {0, 0}, {50, 50}, 8);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "ui");
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0}, Physics2D::LayerBit(8))), "tileA");
    // (40, 40) lies inside "ui", which reaches 50, but outside the tiles, which reach 25. The mask
    // must rule out "ui" for the answer to be none.
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({40, 40}, Physics2D::LayerBit(8))), "none");
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0}, Physics2D::LayerBit(3))), "none");
    std::vector<BoxCollider2D*> all;
    // Returns the number found and fills the vector in the order the colliders were added.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, all), 3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(NameOf(all[0]), "ui");
    EXPECT_EQ(NameOf(all[2]), "tileB");
}

TEST_F(Physics2DTest, HiddenDisabledAndDestroyedCollidersDoNotAnswer) {
    auto& a = AddBox("a", {0, 0}, {10, 10});
    auto& b = AddBox("b", {0, 0}, {10, 10});
    auto& c = AddBox("c", {0, 0}, {10, 10});
    AddBox("d", {0, 0}, {10, 10});
    a.gameObject().SetActive(false);
    b.SetEnabled(false);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "c");
    world().Destroy(&c.gameObject());
    // A destroyed collider stops answering at once, although its object stays until the step
    // below.
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "d");  // going at the end of the frame already
    host.Step();
    // The hidden "a" and the disabled "b" still count beside "d"; only the destroyed "c" has left.
    EXPECT_EQ(world().Service<Physics2D>().colliderCount(), 3);
    a.gameObject().SetActive(true);
    // "a" kept its place in the order while hidden, so it wins over "d" again.
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "a");
}

TEST_F(Physics2DTest, ColliderAddedUnderHiddenParentAnswersOnceShown) {
    auto& parent = world().CreateObject("p");
    parent.SetActive(false);
    // The box is added while its parent is inactive, so it must become known to physics without
    // ever having been shown.
    auto& box = parent.AddChild("box").AddComponent<BoxCollider2D>(Vector2{10, 10});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), &box);
}
