/*
 * Plays touches on buttons, toggles, sliders and scrolling lists in a headless world and checks
 * what they report. The fixture sets up a camera, a root object and a list of clicked names; tests
 * give points in world units, which are turned into pixels before the host taps or drags there.
 * Frames must be stepped between an input and its check, as the widgets react while the world
 * runs. A second fixture adds a scrolling grid of buttons, and the last test measures a label
 * without any world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIInput.h"
#include "support/HeadlessFixture.h"
#include "support/SceneHelpers.h"

using namespace Platform;

namespace {
class UITest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override { camera = &MuvraTest::AddPixelCamera(world()); }
    // Makes an object that can be both seen and clicked. The name is copied into the callback, so
    // a click adds it to the list in the order the clicks arrive, and the sorting order decides
    // which of two overlapping buttons is on top.
    Button& AddButton(GameObject& parent, const std::string& name, Vector3 at, Vector2 size = {100, 100},
                      int order = 0) {
        auto& o = parent.AddChild(name).At(at);
        o.AddComponent<Image>(Sprite("button"), size).sortingOrder = order;
        return o.AddComponent<Button>([this, name] { clicks.push_back(name); });
    }
    Button& AddButton(const std::string& name, Vector3 at, Vector2 size = {100, 100}, int order = 0) {
        return AddButton(*root, name, at, size, order);
    }
    // Steps two frames after the tap, so callers can check the result at once.
    void TapAt(Vector2 worldPoint) {
        host.Tap(MuvraTest::PixelOf(world(), worldPoint));
        host.Step(2);
    }
    void Drag(Vector2 from, Vector2 to, int steps = 5) {
        host.Drag(MuvraTest::PixelOf(world(), from), MuvraTest::PixelOf(world(), to), steps);
    }
    Camera* camera = nullptr;
    // Runs after the base fixture is constructed, so world() is ready, and before SetUp.
    GameObject* root = &world().CreateObject("canvas");
    std::vector<std::string> clicks;
};
}  // namespace

// The front button reaches 50 from the centre and the back one 150, so the tap at 120 belongs to
// the back and the one at 400 to neither. The caption is drawn above both, yet the first tap must
// still reach the button under it.
TEST_F(UITest, TapClicksTheTopmostButtonAndLabelsOnItPassTheTouchOn) {
    AddButton("back", {0, 0}, {300, 300}, 0);
    auto& front = AddButton("front", {0, 0}, {100, 100}, 1);
    front.gameObject()
        .AddChild("caption")
        .AddComponent<Label>("Latin", 40, Color::white(), "PLAY")
        .sortingOrder = 2;
    TapAt({0, 0});
    TapAt({120, 0});
    TapAt({400, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back"}));
    EXPECT_EQ(front.clickCount(), 1);
}

TEST_F(UITest, GameCodeCanTellATouchOnTheUI) {
    auto& b = AddButton("b", {0, 0});
    auto& ui = world().Service<UIInput>();
    EXPECT_TRUE(ui.IsOverUI(MuvraTest::PixelOf(world(), {0, 0})));
    EXPECT_FALSE(ui.IsOverUI(MuvraTest::PixelOf(world(), {200, 0})));
    world().Destroy(&b.gameObject());
    // The query is made a frame after Destroy, once the object has gone.
    host.Step();
    EXPECT_FALSE(ui.IsOverUI(MuvraTest::PixelOf(world(), {0, 0})));
}

// Goes through the three reasons in turn, undoing each before the next so that they cannot hide
// one another.
TEST_F(UITest, NoClickWhenNotInteractableHiddenOrReleasedElsewhere) {
    auto& b = AddButton("b", {0, 0});
    auto& other = AddButton("other", {300, 0});
    b.interactable = false;
    TapAt({0, 0});
    b.interactable = true;
    b.gameObject().SetActive(false);
    TapAt({0, 0});
    b.gameObject().SetActive(true);
    // The touch is played by hand instead of with TapAt, so that the pressed state can be read
    // while the finger is down and the finger can move before it lifts.
    host.Press(MuvraTest::PixelOf(world(), {0, 0}));
    host.Step();
    EXPECT_TRUE(b.pressed());
    host.Move(MuvraTest::PixelOf(world(), {300, 0}));
    host.Step();
    host.Release();
    host.Step();
    EXPECT_FALSE(b.pressed());
    EXPECT_TRUE(clicks.empty());
    // The finger lifted over this button but did not go down on it, so it gets no click either.
    EXPECT_EQ(other.clickCount(), 0);
}

TEST_F(UITest, TheCameraDrawingTheButtonDecidesWhereItIs) {
    // Limits the main camera to layer 0. Without this it would also draw the menu, at its plain
    // world position.
    camera->cullingMask = 1u << 0;
    auto& ui = MuvraTest::AddPixelCamera(world(), "uiCamera", 10, 1u << 5);
    ui.orthographicSize = 1920;                                        // twice the world per pixel
    AddButton("field", {200, 0}, {100, 100});                          // under the menu on screen
    AddButton("menu", {400, 0}, {100, 100}).gameObject().SetLayer(5);  // on screen at x = 200 px right
    AddButton("free", {-200, 0}, {100, 100});
    // Both the field and the menu appear at this spot: the field at 200 through the main camera,
    // the menu at 400 / 2 = 200 through the other. The menu takes the touch.
    TapAt({200, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"menu"}));
    // By name the host finds each object through the camera that draws its layer.
    ASSERT_TRUE(host.TapObject("menu"));
    host.Step(2);
    ASSERT_TRUE(host.TapObject("free"));
    host.Step(2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"menu", "menu", "free"}));
}

TEST_F(UITest, ToggleFlipsShowsItsCheckmarkAndTellsListeners) {
    auto& o = root->AddChild("music");
    o.AddComponent<Image>(Sprite("box"), Vector2{80, 80});
    auto& check = o.AddChild("check").AddComponent<Image>(Sprite("tick"), Vector2{40, 40});
    // The tick lies over the middle of the box, so it must let touches through to the toggle.
    check.raycastTarget = false;
    auto& t = o.AddComponent<Toggle>(true);
    t.checkmark = &check;
    std::vector<bool> heard;
    t.onValueChanged.push_back([&](bool on) { heard.push_back(on); });
    host.Step();
    EXPECT_TRUE(check.enabled());
    TapAt({0, 0});
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(check.enabled());
    TapAt({0, 0});
    // The second argument keeps the listeners quiet: two taps give two entries and this change
    // adds none.
    t.SetIsOn(false, false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// The track runs from -200 to 200, so x = 100 is 300 / 400 = 0.75 along it and gives 7.5 in a
// range of 0 to 10. Beyond an end, both the value and the handle stop there.
TEST_F(UITest, SliderFollowsTheFingerAlongItsTrack) {
    auto& o = root->AddChild("volume");
    auto& track = o.AddComponent<Image>(Sprite("track"), Vector2{400, 40});
    auto& s = o.AddComponent<Slider>();
    s.track = &track;
    s.minValue = 0;
    s.maxValue = 10;
    auto& handle = o.AddChild("handle");
    s.handle = &handle;
    std::vector<float> heard;
    s.onValueChanged.push_back([&](float v) { heard.push_back(v); });
    TapAt({100, 0});  // three quarters along
    EXPECT_FLOAT_EQ(s.value(), 7.5f);
    EXPECT_FLOAT_EQ(handle.transform().position().x, 100);
    s.wholeNumbers = true;
    Drag({100, 0}, {-500, 0});  // past the left end: no scrolling takes it
    EXPECT_EQ(s.value(), 0);
    EXPECT_EQ(heard.back(), 0);
    EXPECT_FLOAT_EQ(handle.transform().position().x, -200);
}

namespace {
// A vertical list of 10 rows of 100 in a 300-high viewport; rows are buttons.
class ScrollTest : public UITest {
protected:
    // The content hangs from the viewport's top edge, at 300 / 2 = 150, and the grid stacks the
    // rows downwards from it, so row i is centred at 100 - 100 * i. The rows are all added at the
    // same point; the step at the end lets the grid place them before a test starts.
    void SetUp() override {
        UITest::SetUp();
        auto& viewObject = root->AddChild("list");
        view = &viewObject.AddComponent<ScrollView>();
        view->viewportSize = {400, 300};
        auto& content = viewObject.AddChild("content").At({0, 150});
        grid = &content.AddComponent<GridLayout>();
        grid->cellSize = {400, 100};
        for (int i = 0; i < 10; ++i) AddButton(content, MuvraTest::Numbered("row", i), {0, 0}, {400, 100});
        view->content = &content;
        host.Step();
    }
    ScrollView* view = nullptr;
    GridLayout* grid = nullptr;
};
}  // namespace

// The range is 1000 - 300 = 700. The viewport ends at -150, so row3, centred at -200, is outside
// it and must not be clicked though it still exists there.
TEST_F(ScrollTest, GridPlacesRowsAndTheViewClipsTouches) {
    EXPECT_EQ(view->maxOffset(), (Vector2{0, 700}));
    EXPECT_EQ(world().Find("row2")->transform().position(), (Vector3{0, -100, 0}));
    TapAt({0, 100});   // row0
    TapAt({0, -200});  // row3 lies below the viewport
    EXPECT_EQ(clicks, (std::vector<std::string>{"row0"}));
}

// The row moves with the finger, so the release happens over the row that was pressed. That would
// count as a click if the drag did not cancel it.
TEST_F(ScrollTest, DragScrollsInsteadOfClickingAndGlidesToAStopAtTheEnd) {
    Drag({0, -100}, {0, 200}, 5);  // 300 up in 5 frames: row2 then under the finger
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(view->dragging());
    EXPECT_GT(view->offset().y, 300);  // already gliding one frame after the release
    EXPECT_GT(view->velocity().y, 0);
    host.StepSeconds(5);
    EXPECT_EQ(view->velocity(), (Vector2{0, 0}));
    EXPECT_LE(view->offset().y, 700);
    Drag({0, -100}, {0, 140}, 4);
    Drag({0, -100}, {0, 140}, 4);
    host.StepSeconds(5);
    EXPECT_EQ(view->offset().y, 700);  // clamped at the end
    // At the full offset row9 is centred at 100 - 900 + 700 = -100, half a row above the
    // viewport's lower edge.
    EXPECT_EQ(world().Find("row9")->transform().position().y, -150 + 50);
    TapAt({0, -100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"row9"}));
}

// Row5 is centred 550 below the top of the content, so 550 - 150 = 400 brings it to the middle.
// The same sum gives -100 for row0 and 800 for row9, which are held to 0 and 700.
TEST_F(ScrollTest, ScrollToCentresAnItemWithinTheEnds) {
    struct Case {
        const char* row;
        float offset;
    };
    for (Case c : {Case{"row5", 400}, Case{"row0", 0}, Case{"row9", 700}}) {
        view->ScrollTo(*world().Find(c.row));
        EXPECT_FLOAT_EQ(view->offset().y, c.offset) << c.row;
    }
    // Starts from the 700 left by row9, so there is a real distance to glide, and the wait is
    // slightly longer than the half second asked for.
    view->ScrollTo(*world().Find("row5"), 0.5f);
    host.StepSeconds(0.6);
    EXPECT_NEAR(view->offset().y, 400, 1e-3);
}

// Hidden rows give up their cell: row1 moves into the first one and the height falls to 9 * 100.
TEST_F(ScrollTest, GridLaysOutAgainWhenARowIsHidden) {
    world().Find("row0")->SetActive(false);
    host.Step();
    EXPECT_EQ(world().Find("row1")->transform().localPosition(), (Vector3{0, -50, 0}));
    EXPECT_EQ(grid->preferredSize(), (Vector2{400, 900}));
    // With two columns the centres are (400 + 20) / 2 = 210 either side of the middle, and the
    // second row is at -50 - 110 = -160.
    grid->columns = 2;
    grid->spacing = {20, 10};
    host.Step();
    // the fourth shown row: second column (centres ±210), second row (110 lower)
    EXPECT_EQ(world().Find("row4")->transform().localPosition(), (Vector3{210, -160, 0}));
}

// "never the" has exactly nine glyphs and stays whole, while "black tiles" has eleven and is
// split. The newline breaks the text whatever the width.
TEST(LabelTest, BreaksLinesByWordsAtTheWrapWidth) {
    Label l("Latin", 20, Color::white(), "tap the black tiles\nnever the white");
    l.wrapWidth = 100;  // 9 glyphs of 11
    std::vector<std::string> lines;
    l.BreakLines(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"tap the", "black", "tiles", "never the", "white"}));
    // The width reported is the wrap width, and the height is five lines of 20.
    EXPECT_EQ(l.EstimatedSize(), (Vector2{100, 100}));
    // A width of 0 turns wrapping off, leaving the break at the newline. The vector is reused, so
    // a count of 2 also shows that BreakLines clears the old lines first.
    l.wrapWidth = 0;
    l.BreakLines(lines);
    EXPECT_EQ(lines.size(), 2u);
}
