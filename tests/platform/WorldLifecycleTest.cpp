/*
 * Drives a World through creation, activation, destruction and scene unload, and checks which
 * callbacks its behaviours get and in what order. The lifecycle tests run on a headless fixture
 * whose host steps the frames. Their Recorder writes its callbacks, except Update, to a journal
 * that points at the fixture's own event list while a test runs. The transform and singleton tests
 * build a World of their own and step no frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/MonoSingleton.h"
#include "platform/core/World.h"
#include "support/HeadlessFixture.h"

using namespace Platform;

namespace {
std::vector<std::string>* journal = nullptr;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    // Counted instead of journaled, so that a step which runs both Start and Update still leaves
    // Start as the last entry.
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(tag_ + ":" + what);
    }
    std::string tag_;
};

class LifecycleTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override { journal = &events; }
    // The events vector is destroyed before the base fixture, so a callback arriving during that
    // teardown must find a null journal.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> events;
};
}  // namespace

TEST_F(LifecycleTest, AwakeAndEnableOnAddStartBeforeFirstUpdate) {
    auto& obj = world().CreateObject("a");
    auto& r = obj.AddComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    host.Step();
    EXPECT_EQ(events.back(), "r:Start");
    EXPECT_EQ(r.updates, 1);
    host.Step(2);
    EXPECT_EQ(r.updates, 3);
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeAndStopsUpdates) {
    auto& parent = world().CreateObject("p");
    parent.SetActive(false);
    auto& child = parent.AddChild("c");
    auto& r = child.AddComponent<Recorder>();
    // The child itself was never switched off; its inactive parent alone holds back even Awake.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    host.Step();
    EXPECT_EQ(r.updates, 0);
    parent.SetActive(true);
    // Both held-back callbacks arrive inside SetActive, before another step.
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    host.Step();
    EXPECT_EQ(r.updates, 1);
    parent.SetActive(false);
    EXPECT_EQ(events.back(), "r:OnDisable");
    host.Step();
    EXPECT_EQ(r.updates, 1);
}

TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameDisablingTheParentWhileItsChildrenStillExist) {
    auto& parent = world().CreateObject("p");
    parent.AddComponent<Recorder>("p");
    parent.AddChild("c").AddComponent<Recorder>("c");
    // Drops the Awake and OnEnable entries of both recorders, so the list checked later starts at
    // Destroy.
    events.clear();
    world().Destroy(&parent);
    EXPECT_TRUE(events.empty());
    EXPECT_NE(world().Find("c"), nullptr);
    host.Step();
    // Neither recorder had seen a frame, so the step still starts both before it destroys them.
    // Disabling then runs from parent to child, destruction from child to parent.
    EXPECT_EQ(events, (std::vector<std::string>{"p:Start", "c:Start", "p:OnDisable", "c:OnDisable",
                                                "c:OnDestroy", "p:OnDestroy"}));
    EXPECT_EQ(world().Find("p"), nullptr);
}

// A behaviour that tidies its child's look when it is disabled, as a popup does when it is hidden.
class HidesChildWhenDisabled : public Behaviour {
public:
    GameObject* child = nullptr;
    // Points at a local of the test, because the behaviour is already gone when the result is
    // read.
    bool* childWasThere = nullptr;

protected:
    void OnDisable() override {
        *childWasThere = child->transform().parent() == &transform();
        child->SetActive(false);
    }
};

TEST_F(LifecycleTest, AParentDestroyedWhileShownCanStillTouchItsChildrenWhenDisabled) {
    bool childWasThere = false;
    auto& parent = world().CreateObject("p");
    auto& tidy = parent.AddComponent<HidesChildWhenDisabled>();
    tidy.childWasThere = &childWasThere;
    tidy.child = &parent.AddChild("c");
    world().DestroyImmediate(&parent);
    EXPECT_TRUE(childWasThere);
}

TEST_F(LifecycleTest, UnloadSceneKeepsObjectsMarkedToSurvive) {
    auto& kept = world().CreateObject("kept");
    world().DontDestroyOnLoad(&kept);
    world().CreateObject("scene");
    world().UnloadScene();
    EXPECT_NE(world().Find("kept"), nullptr);
    EXPECT_EQ(world().Find("scene"), nullptr);
}

TEST_F(LifecycleTest, FindByNameAndPathSkipsInactive) {
    auto& root = world().CreateObject("root");
    auto& a = root.AddChild("a");
    a.AddChild("leaf");
    // The full path and the bare name must lead to the same object.
    EXPECT_EQ(world().Find("root/a/leaf"), a.FindChild("leaf"));
    EXPECT_EQ(world().Find("leaf"), a.FindChild("leaf"));
    a.SetActive(false);
    // The leaf is still active itself; an inactive ancestor is enough to hide it from the world
    // search, while FindInChildren below still reaches it.
    EXPECT_EQ(world().Find("leaf"), nullptr);
    EXPECT_NE(root.FindInChildren("leaf"), nullptr);
}

TEST(TransformTest, WorldPositionComposesParentScaleRotationAndOffset) {
    World w;
    auto& parent = w.CreateObject("p").At({100, 50, 0}).Scaled({2, 2, 1});
    auto& child = parent.AddChild("c").At({10, 5, 0});
    // Parent offset plus scaled local offset: 100 + 2 * 10 = 120 and 50 + 2 * 5 = 60.
    EXPECT_EQ(child.transform().position(), Vector3(120, 60, 0));
    child.transform().SetPosition({0, 0, 0});
    // The inverse way: (0 - 100) / 2 = -50 and (0 - 50) / 2 = -25.
    EXPECT_EQ(child.transform().localPosition(), Vector3(-50, -25, 0));
    parent.transform().SetLocalRotation(90);
    // Scale comes first, then rotation, then offset: (1, 0) becomes (2, 0), turns to (0, 2) and
    // lands on (100, 52).
    Vector3 p = parent.transform().TransformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 52, 1e-4);
}

TEST(TransformTest, SetParentKeepsWorldPositionWhenAsked) {
    World w;
    auto& a = w.CreateObject("a").At({10, 10, 0});
    auto& b = w.CreateObject("b").At({100, 0, 0});
    a.SetParent(&b, true);
    EXPECT_EQ(a.transform().position(), Vector3(10, 10, 0));
    // Keeping the world position means recomputing the local one: 10 - 100 = -90.
    EXPECT_EQ(a.transform().localPosition(), Vector3(-90, 10, 0));
    a.SetParent(nullptr, false);
    // Without that request the local position stays, and with no parent it is now the world
    // position.
    EXPECT_EQ(a.transform().position(), Vector3(-90, 10, 0));
}

namespace {
class Keeper : public MonoSingleton<Keeper> {};
}  // namespace

TEST(MonoSingletonTest, CreatesKeptObjectNamedAfterTypeAndRecreatesAfterDestroy) {
    World w;
    Keeper& first = Keeper::Instance();
    EXPECT_EQ(first.gameObject().name(), "Keeper");
    EXPECT_TRUE(w.IsKeptAcrossScenes(&first.gameObject()));
    EXPECT_EQ(&Keeper::Instance(), &first);
    // The reference named first dangles from here on, so only the new instance is used below.
    w.DestroyImmediate(&first.gameObject());
    EXPECT_FALSE(Keeper::HasInstance());
    Keeper& second = Keeper::Instance();
    // One root shows that the old object has left the world and that only one replacement was
    // made.
    EXPECT_EQ(w.roots().size(), 1u);
    EXPECT_EQ(&second.gameObject(), w.roots()[0].get());
}

TEST(MonoSingletonTest, FindsAnExistingLiveObjectBeforeCreating) {
    World w;
    auto& placed = w.CreateObject("placed").AddComponent<Keeper>();
    EXPECT_EQ(&Keeper::Instance(), &placed);
    EXPECT_EQ(w.roots().size(), 1u);
}
