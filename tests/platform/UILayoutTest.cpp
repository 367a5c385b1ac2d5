// The layout toolkit: rectangles hung from their parents, the canvas scaled to every phone shape,
// the safe area, layout groups, labels fitted to their boxes, the builder's binding, and touches by
// drawing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutAudit.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RuntimePictures.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UICanvas.h"
#include "support/HeadlessFixture.h"

using namespace Platform;

namespace {

// Builds small UI trees in a headless host and compares the resulting boxes, text lines, clicks
// and stored pictures with numbers worked out by hand. Most layout tests create a canvas, hang
// children on it, call LayOut and then read rectInParent or worldRect, so the boxes are read after
// the pass that sets them. Tests that need touches or the wheel call Step on the host instead,
// before and after the input. Rectangles are given as left, bottom, width and height with y
// pointing up, and this helper allows a hundredth of a unit for rounding.
void ExpectRect(const Rect& r, const Rect& want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.width, want.width, 0.01f);
    EXPECT_NEAR(r.height, want.height, 0.01f);
}

// A parent box of 1000 × 800 with its pivot in the middle: (-500, -400) to (500, 400).
constexpr Rect kParent{-500, -400, 1000, 800};

// One row of the anchor table. The offset moves the box from its anchor and want is the expected
// box in kParent. The name becomes the end of the generated test's name, so it must be unique and
// made of letters, digits or underscores.
struct AnchorCase {
    const char* name;
    Anchor anchor;
    Vector2 offset;
    Vector2 size;
    Rect want;
};

class AnchorPlacement : public testing::TestWithParam<AnchorCase> {};

// Places a single box straight into kParent, with no canvas or layout pass. For RightButton the
// right edge lands at 500 - 20 = 480, so the left is 480 - 120 = 360, and the bottom is 10 - 40 =
// -30.
TEST_P(AnchorPlacement, PlacesTheBoxInTheParent) {
    HeadlessHost host;
    auto& rt = host.world().CreateObject("box").AddComponent<RectTransform>();
    const AnchorCase& c = GetParam();
    rt.Size(c.size.x, c.size.y).Anchored(c.anchor, c.offset);
    // A band stretched across the top takes its width from the parent but still needs a height of
    // its own, given here after the anchoring.
    if (c.anchor == Anchor::TopStretch) rt.Height(c.size.y);
    rt.Place(kParent);
    ExpectRect(rt.rectInParent(), c.want);
    // The transform stands on the pivot.
    Vector3 p = rt.transform().localPosition();
    // The pivot is read back from the component, so this holds for whichever pivot a preset chose:
    // the position must equal the box's corner plus the pivot's share of its size.
    EXPECT_NEAR(p.x, c.want.x + rt.pivot.x * c.want.width, 0.01f);
    EXPECT_NEAR(p.y, c.want.y + rt.pivot.y * c.want.height, 0.01f);
}

// On a stretched axis the row's size is 0 and the parent supplies the length: TopBar comes out
// 1000 wide with its bottom at 400 - 160 = 240. On a fixed axis the size is kept: CentreMoved
// starts at 30 - 100 = -70 across and -60 - 100 = -160 up.
INSTANTIATE_TEST_SUITE_P(
    Presets, AnchorPlacement,
    testing::Values(AnchorCase{"TopBar", Anchor::TopStretch, {0, 0}, {0, 160}, {-500, 240, 1000, 160}},
                    AnchorCase{"LeftLabel", Anchor::Left, {40, 0}, {200, 100}, {-460, -50, 200, 100}},
                    AnchorCase{"RightButton", Anchor::Right, {-20, 10}, {120, 80}, {360, -30, 120, 80}},
                    AnchorCase{"BottomRight", Anchor::BottomRight, {0, 0}, {100, 100}, {400, -400, 100, 100}},
                    AnchorCase{"CentreMoved", Anchor::Center, {30, -60}, {200, 200}, {-70, -160, 200, 200}},
                    AnchorCase{"WholeBox", Anchor::Stretch, {0, 0}, {0, 0}, kParent}),
    [](const testing::TestParamInfo<AnchorCase>& i) { return std::string(i.param.name); });

// The order of the arguments is left, top, right, bottom. Fill(10, 20, 30, 40) gives a left of
// -500 + 10, a bottom of -400 + 40, a width of 1000 - 40 and a height of 800 - 60, so four
// different values catch any two that are swapped.
TEST(RectTransformFill, MarginsComeOffEachEdge) {
    HeadlessHost host;
    auto& rt = host.world().CreateObject("box").AddComponent<RectTransform>();
    rt.Fill(10, 20, 30, 40).Place(kParent);
    ExpectRect(rt.rectInParent(), {-490, -360, 960, 740});
    // Margins on a band across the top touch only the stretched axis.
    rt.Anchored(Anchor::TopStretch).Height(160).Margins(40, 0, 40, 0).Place(kParent);
    // The width loses 40 on both sides, 1000 - 80 = 920, while the height stays at the 160 that
    // was set and the top edge stays on the parent's, 240 + 160 = 400.
    ExpectRect(rt.rectInParent(), {-460, 240, 920, 160});
}

// A screen in pixels and the canvas size in units that it must lead to.
struct ScreenCase {
    const char* name;
    int width, height;
    Vector2 canvas;
};

class CanvasScaling : public testing::TestWithParam<ScreenCase> {};

// The host takes the screen size, so the canvas must be created in a host already built with the
// row's shape. The box in the corner then ties canvas units back to pixels through the UI camera.
TEST_P(CanvasScaling, KeepsTheReferenceWholeAndFillsTheScreen) {
    const ScreenCase& c = GetParam();
    HeadlessHost host(c.width, c.height);
    auto& root = UICanvas::Create(host.world(), "screen");
    auto& corner = root.Child("corner").Anchored(Anchor::TopRight).Size(100, 100);
    root.Get<UICanvas>().LayOut();
    // The canvas is centred on the world's origin, so its lower left corner is at minus half its
    // size.
    ExpectRect(root.worldRect(), {-c.canvas.x / 2, -c.canvas.y / 2, c.canvas.x, c.canvas.y});
    // Neither side may fall below the reference: a screen of another shape gains room along one
    // axis and loses none along the other.
    EXPECT_GE(c.canvas.x, UICanvas::REFERENCE_WIDTH);
    EXPECT_GE(c.canvas.y, UICanvas::REFERENCE_HEIGHT);
    // The UI camera sees exactly the canvas: the top-right box ends at the screen's corner.
    Camera& cam = UICanvas::UICamera(host.world());
    // worldRect gives the lower left corner of the box, so adding its size of 100 on both axes
    // reaches the upper right corner, which must project to the last pixel.
    Vector3 s = cam.WorldToScreenPoint({corner.worldRect().x + 100, corner.worldRect().y + 100, 0});
    EXPECT_NEAR(s.x, c.width, 0.5f);
    EXPECT_NEAR(s.y, c.height, 0.5f);
}

// The expected sizes follow from a scale of min(width / 1080, height / 1920). The tablet gets
// min(1, 0.75) = 0.75 and a canvas of 1080 / 0.75 = 1440 by 1920. The wide screen gets 0.5625,
// hence 1920 / 0.5625 = 3413.33. HalfSize9x16 scales by 0.5 and ends with the same canvas as the
// full size phone.
INSTANTIATE_TEST_SUITE_P(Shapes, CanvasScaling,
                         testing::Values(ScreenCase{"Tablet3x4", 1080, 1440, {1440, 1920}},
                                         ScreenCase{"Phone9x16", 1080, 1920, {1080, 1920}},
                                         ScreenCase{"HalfSize9x16", 540, 960, {1080, 1920}},
                                         ScreenCase{"Tall9x19_5", 1080, 2340, {1080, 2340}},
                                         ScreenCase{"Wide16x9", 1920, 1080, {3413.33f, 1920}}),
                         [](const testing::TestParamInfo<ScreenCase>& i) {
                             return std::string(i.param.name);
                         });

// The insets are given in screen pixels and have to be turned into canvas units: at half size 66
// pixels become 132 units and 30 become 60. The bar is a child of the safe box, not of the canvas,
// and that is what keeps it below the top inset.
TEST(SafeAreaLayout, KeepsBarsClearOfTheNotchAndTheHomeIndicator) {
    HeadlessHost host(540, 1170);  // 9:19.5 at half size: one canvas unit is half a pixel
    auto& insets = host.world().Service<SafeAreaInsets>();
    insets.top = 66;
    insets.bottom = 30;
    auto& root = UICanvas::Create(host.world(), "screen");
    auto& safe = root.Child("safe").With<SafeArea>();
    auto& bar = safe.Child("topBar").Anchored(Anchor::TopStretch).Height(160);
    root.Get<UICanvas>().LayOut();
    // The canvas is 2340 high, from -1170 to 1170. The safe box starts 60 above the bottom and
    // loses 132 + 60 in height, which leaves 2148; the sides keep the full 1080 since no inset is
    // set there.
    ExpectRect(safe.worldRect(), {-540, -1170 + 60, 1080, 2340 - 132 - 60});
    // The bar's top edge meets the top of the safe box, 1170 - 132 = 1038.
    EXPECT_NEAR(bar.worldRect().y + bar.worldRect().height, 1170 - 132, 0.01f);
}

// Neither button is given a size: the group supplies both dimensions. Two shown children share 800
// - 40 = 760, so they are 380 wide, and the second starts at -400 + 380 + 40 = 20.
TEST(LayoutGroupRow, HiddenButtonsLeaveTheRowAndTheRestShareIt) {
    HeadlessHost host;
    auto& root = UICanvas::Create(host.world(), "popup");
    auto& row = root.Child("buttonRow").Size(800, 120);
    auto& group = row.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 40);
    group.expandChildren = true;
    // Stretching across the row's axis gives the buttons the row's full height of 120.
    group.stretchAcross = true;
    auto& yes = row.Child("yesButton");
    auto& no = row.Child("noButton");
    root.Get<UICanvas>().LayOut();
    ExpectRect(yes.rectInParent(), {-400, -60, 380, 120});
    ExpectRect(no.rectInParent(), {20, -60, 380, 120});
    // A hidden child takes no width and leaves no gap behind, so after the next layout pass the
    // remaining button gets the full 800 rather than 760.
    no.Active(false);
    root.Get<UICanvas>().LayOut();
    ExpectRect(yes.rectInParent(), {-400, -60, 800, 120});
}

// The column gets no height of its own; the group works it out from the items, the gaps and the
// padding. It grows downwards, because TopStretch hangs it by its top edge.
TEST(LayoutGroupColumn, FitsItsLengthToTheItemsAndStacksThemDown) {
    HeadlessHost host;
    auto& root = UICanvas::Create(host.world(), "list");
    auto& column = root.Child("column").Anchored(Anchor::TopStretch);
    auto& group = column.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 20);
    group.fitToContent = true;
    group.stretchAcross = true;
    group.padding = {0, 40, 0, 40};
    for (int i = 0; i < 3; ++i) column.Child("song_" + std::to_string(i)).Height(200);
    root.Get<UICanvas>().LayOut();
    // Three items have two gaps between them, so the length is 40 + 600 + 40 + 40 = 720. The read
    // goes through size(), which shows that the group wrote the result back to the column's own
    // transform.
    EXPECT_FLOAT_EQ(column.size().y, 40 + 200 * 3 + 20 * 2 + 40);
    auto* second = column.gameObject().FindChild("song_1")->GetComponent<RectTransform>();
    // Local to the column, whose pivot is its top edge: below the first item and one gap.
    ExpectRect(second->rectInParent(), {-540, -40 - 200 - 20 - 200, 1080, 200});
}

// One text in one box. A minFontSize of 0 means the text may not shrink at all, so the size asked
// for is then also the smallest. The three results are independent: a text can shrink and still be
// cut.
struct FitCase {
    const char* name;
    std::string text;
    Vector2 box;
    float fontSize, minFontSize;
    bool wrap;
    bool shrinks;
    bool truncated;
    size_t lines;
};

class LabelFit : public testing::TestWithParam<FitCase> {};

// Lays out a label once and asks it what it would draw. Whatever the text, the result must fit the
// box, whether by shrinking, by wrapping or by an ellipsis.
TEST_P(LabelFit, DrawsWithinItsBox) {
    const FitCase& c = GetParam();
    HeadlessHost host;  // the deterministic measure: no renderer installs one
    // The expected sizes and line counts depend on the built-in measure. An installed one would
    // change the glyph widths, so the test stops here rather than fail on misleading numbers.
    ASSERT_EQ(FontMetrics::Installed(), nullptr);
    auto& root = UICanvas::Create(host.world(), "screen");
    auto& box = root.Child("lbTitle").Size(c.box.x, c.box.y);
    auto& label = box.gameObject().AddComponent<Label>(Font::LatinBold, c.fontSize, Color::white(), c.text);
    label.minFontSize = c.minFontSize;
    label.wrap = c.wrap;
    root.Get<UICanvas>().LayOut();
    std::vector<std::string> lines;
    label.DrawnLines(lines);
    EXPECT_FALSE(label.Overflows());
    // Compares two yes-or-no answers, so it fails both when a text shrinks unexpectedly and when
    // it keeps its size though it should not. The size drawn is printed on failure.
    EXPECT_EQ(label.drawnFontSize() < c.fontSize, c.shrinks) << label.drawnFontSize();
    // Shrinking stops at the smallest size allowed, or at the requested size where no smallest one
    // is set.
    EXPECT_GE(label.drawnFontSize(), c.minFontSize > 0 ? c.minFontSize : c.fontSize);
    EXPECT_EQ(label.truncated(), c.truncated);
    EXPECT_EQ(lines.size(), c.lines);
    if (c.truncated) {
        // The ellipsis is one character but takes three bytes in UTF-8, hence the last three bytes
        // of the last line.
        EXPECT_EQ(lines.back().substr(lines.back().size() - 3), "\u2026");
    }
}

// The rows go through the ways to fit in turn. EllipsisBelowTheSmallest shrinks from 60 towards 40
// and is still cut, while NoShrinkOnlyEllipsis stays at 48 because its smallest size is 0.
// WrapsOntoLines may go down to 40 but keeps 56, since three lines already fit the height of 200.
// WrapsThenCutsTheLastLine has equal sizes, so it can only wrap, and its second line takes the
// ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Texts, LabelFit,
    testing::Values(FitCase{"FitsAsAsked", "Play", {400, 80}, 60, 30, false, false, false, 1},
                    FitCase{"ShrinksToFit", "Unlock with diamonds", {400, 80}, 60, 24, false, true, false, 1},
                    FitCase{"EllipsisBelowTheSmallest",
                            "Unlock this song with diamonds now",
                            {300, 60},
                            60,
                            40,
                            false,
                            true,
                            true,
                            1},
                    FitCase{"NoShrinkOnlyEllipsis",
                            "Are you sure you want to leave?",
                            {300, 60},
                            48,
                            0,
                            false,
                            false,
                            true,
                            1},
                    FitCase{"WrapsOntoLines",
                            "Are you sure you want to quit the game?",
                            {400, 200},
                            56,
                            40,
                            true,
                            false,
                            false,
                            3},
                    FitCase{"WrapsThenCutsTheLastLine",
                            "Are you sure you want to quit the game right now and lose the run?",
                            {400, 100},
                            48,
                            48,
                            true,
                            false,
                            true,
                            2}),
    [](const testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

// This text has no spaces, so the line may break between any two characters, except where that
// would put a closing mark first.
TEST(LabelFitCjk, BreaksBetweenCharactersButNeverBeforeAClosingMark) {
    HeadlessHost host;
    auto& root = UICanvas::Create(host.world(), "screen");
    auto& box = root.Child("lbMessage").Size(420, 300);
    // Nine characters fit a line at this size: the full stop, the tenth, would start the second line
    // unless it is kept with the character before it.
    auto& label =
        box.gameObject().AddComponent<Label>(Font::Cjk, 60, Color::white(),
                                             "\u9032\u884c\u72b6\u6cc1\u306f\u4fdd\u5b58\u3055\u308c\u3002"
                                             "\u307e\u305f\u6765\u3066\u306d");
    label.wrap = true;
    // With the smallest size equal to the size asked for the label cannot shrink, so the break has
    // to fall where the nine-character count puts it.
    label.minFontSize = 60;
    root.Get<UICanvas>().LayOut();
    std::vector<std::string> lines;
    label.DrawnLines(lines);
    // An assertion rather than an expectation, since the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    // The ninth character goes down with the mark, which never starts a line.
    EXPECT_EQ(lines[0].size(), 3u * 8);
    // Two characters of three bytes each: the one moved down and the full stop it protects. The
    // first line therefore holds eight characters, not the nine that would fit.
    EXPECT_EQ(lines[1].substr(0, 6), "\u308c\u3002");
    EXPECT_FALSE(label.Overflows());
}

// Stands in for a screen with references to fill. The pointers must start as null, because Bind
// refuses to overwrite a field that already holds something.
struct Menu {
    Label* lbLife = nullptr;
    GameObject* topBar = nullptr;
    int shopOpened = 0;
    void OpenShop() { ++shopOpened; }
};

// Bind goes by the type of the field: a GameObject pointer receives the object itself, while a
// Label pointer receives that component of the object.
TEST(UiBuilder, BindsEachReferenceOnceAndWiresClicks) {
    HeadlessHost host;
    MuvraTest::LogCapture log;
    Menu menu;
    auto& root = UICanvas::Create(host.world(), "menu");
    auto& bar = root.Child("topBar").Anchored(Anchor::TopStretch).Height(160).Bind(menu.topBar);
    bar.Child("lbLife").With<Label>(Font::Latin, 48).Anchored(Anchor::Left, {40, 0}).Bind(menu.lbLife);
    bar.Child("btnShop")
        .With<Button>(Look{"ui_pill", Color::white()})
        .Anchored(Anchor::Right, {-40, 0})
        .Size(200, 120)
        .OnClick(&menu, &Menu::OpenShop);
    ASSERT_NE(menu.lbLife, nullptr);
    EXPECT_EQ(menu.lbLife->gameObject().name(), "lbLife");
    EXPECT_EQ(menu.topBar, &bar.gameObject());
    // Checked before the deliberate mistakes below, so that the good bindings are known to have
    // logged no error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // A second object bound to the same field is a mistake in the scene: the first stays.
    bar.Child("lbOther").With<Label>(Font::Latin, 48).Bind(menu.lbLife);
    EXPECT_EQ(menu.lbLife->gameObject().name(), "lbLife");
    EXPECT_TRUE(log.Contains("already holds one"));
    // Nothing of the field's type on the object.
    Image* image = nullptr;
    // The bar carries no Image, so the field stays null and the log says why.
    bar.Bind(image);
    EXPECT_EQ(image, nullptr);
    EXPECT_TRUE(log.Contains("nothing to bind"));
    // Gives the new tree a frame before the button is looked up by name and tapped; two more
    // frames follow before the click is counted.
    host.Step();
    EXPECT_TRUE(host.TapObject("btnShop"));
    host.Step(2);
    EXPECT_EQ(menu.shopOpened, 1);
}

// The popup's button spans -100 to 100 in height and the screen's spans -400 to -200, so a tap 300
// below the centre lands on the screen's button alone.
TEST(UiTouches, GoToTheTopCanvasAndNeverToOneThatTakesNone) {
    HeadlessHost host;
    std::vector<std::string> clicks;
    // Builds a canvas with one button that records the canvas's name when clicked, and returns the
    // canvas so that its flags can be changed later.
    auto add = [&](const char* name, int order, Vector2 at) -> UICanvas& {
        auto& root = UICanvas::Create(host.world(), name, order);
        root.Child(std::string(name) + "Button")
            .With<Button>(Look{"ui_pill", Color::white()})
            .Size(400, 200)
            .Offset(at)
            .OnClick([&clicks, name] { clicks.emplace_back(name); });
        return root.Get<UICanvas>();
    };
    // The later canvas is drawn lower: the order, not the making, decides.
    add("popup", 21, {0, 0});
    UICanvas& screen = add("screen", 0, {0, -300});
    host.Step();
    host.Tap({540, 960});
    host.Step(2);
    host.Tap({540, 960 - 300});  // below the popup's button, on the screen's
    host.Step(2);
    ASSERT_EQ(clicks, (std::vector<std::string>{"popup", "screen"}));
    // A screen under a popup takes no touch at all, even where the popup does not cover it.
    screen.interactable = false;
    host.Tap({540, 960 - 300});
    host.Step(2);
    // The list is the same as before the third tap, which shows that the tap reached neither
    // button.
    EXPECT_EQ(clicks, (std::vector<std::string>{"popup", "screen"}));
}

// Eight rows of 200 make 1600 units of content in a view 1000 high, so the list can move by at
// most 600. The content's length comes from the group, not from a size set here.
TEST(UiScroll, TheWheelOverTheViewMovesTheListAndStopsAtItsEnd) {
    HeadlessHost host;
    auto& root = UICanvas::Create(host.world(), "list");
    auto& view = root.Child("songList").Size(1080, 1000);
    view.With<Image>(Look{"ui_card", Color::white()});
    auto& content = view.Child("content").Anchored(Anchor::TopStretch);
    auto& group = content.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 0);
    group.fitToContent = true;
    for (int i = 0; i < 8; ++i) content.Child("song_" + std::to_string(i)).Height(200);
    auto& scroll = view.gameObject().AddComponent<ScrollView>();
    scroll.content = &content.gameObject();
    // The first frame lays out the tree; the range of the scroll is read after it.
    host.Step();
    EXPECT_FLOAT_EQ(scroll.maxOffset().y, 1600 - 1000);
    // A negative turn moves towards the end of the list, by wheelStep for each unit turned.
    host.world().input().Wheel(-2, {540, 960});
    host.Step();
    EXPECT_FLOAT_EQ(scroll.offset().y, 2 * scroll.wheelStep);
    // Scrolling lifts the content: its top edge starts level with the view's, at 1000 / 2 = 500,
    // and rises by the offset.
    EXPECT_NEAR(content.worldRect().y + content.worldRect().height, 500 + 2 * scroll.wheelStep, 0.01f);
    host.world().input().Wheel(-10, {540, 960});
    host.Step();
    // The second turn would go further than the content allows, so the offset stops at 1600 -
    // 1000.
    EXPECT_FLOAT_EQ(scroll.offset().y, 600);
    // Over something else the wheel does nothing to the list.
    host.world().input().Wheel(3, {540, 100});
    host.Step();
    // The offset is at its end, and a positive turn would bring it back, so an unchanged 600 shows
    // that the pointer's place was respected.
    EXPECT_FLOAT_EQ(scroll.offset().y, 600);
}

// Refuses whatever it is given. Its error text is a marker that the test looks for in the log.
class FailingDecoder : public ImageDecoder {
public:
    bool Decode(std::span<const uint8_t>, DecodedPicture&, std::string& error) const override {
        error = "not a picture";
        return false;
    }
};

// Encoded bytes must pass through a decoder to become a picture, while Add takes finished pixels
// and needs none. A failed decode must leave no entry behind.
TEST(RuntimePicturesStore, KeepsOnlyWhatDecodesAndMarksEachChange) {
    HeadlessHost host;
    MuvraTest::LogCapture log;
    RuntimePictures& pictures = host.world().Service<RuntimePictures>();
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_FALSE(pictures.AddEncoded("poster/a", bytes));  // no decoder yet
    // The decoder is a local object handed over by address, so the store must not take ownership
    // of it.
    FailingDecoder failing;
    pictures.SetDecoder(&failing);
    EXPECT_FALSE(pictures.AddEncoded("poster/a", bytes));
    EXPECT_TRUE(log.Contains("not a picture"));
    EXPECT_EQ(pictures.count(), 0u);
    pictures.Add("poster/a", {1, 1, {255, 0, 0, 255}});
    // The number is copied out before the second Add, which replaces the picture under the same
    // key. A changed revision tells a reader to refresh, and the count stays at 1.
    uint64_t first = pictures.Find("poster/a")->revision;
    pictures.Add("poster/a", {1, 1, {0, 255, 0, 255}});
    EXPECT_NE(pictures.Find("poster/a")->revision, first);
    EXPECT_EQ(pictures.count(), 1u);
}

// Succeeds whatever the bytes are, and the value 9 marks the pixel as its own.
class OnePixelDecoder : public ImageDecoder {
public:
    bool Decode(std::span<const uint8_t>, DecodedPicture& out, std::string&) const override {
        out = {1, 1, {9, 9, 9, 255}};
        return true;
    }
};

// A false from AddEncoded means that there is no picture yet, not that the bytes were dropped.
// Lending a decoder makes the waiting picture inside SetDecoder itself, with no frame needed in
// between.
TEST(RuntimePicturesStore, MakesWhatArrivedBeforeADecoderOnceOneIsLent) {
    HeadlessHost host;
    RuntimePictures& pictures = host.world().Service<RuntimePictures>();
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_FALSE(pictures.AddEncoded("poster/early", bytes));
    EXPECT_EQ(pictures.Find("poster/early"), nullptr);
    OnePixelDecoder decoder;
    pictures.SetDecoder(&decoder);
    ASSERT_NE(pictures.Find("poster/early"), nullptr);
    EXPECT_EQ(pictures.Find("poster/early")->picture.rgba[0], 9);
}

}  // namespace

namespace {

// One panel holds good and bad cases side by side, and the audit must name exactly the bad ones.
// The panel reaches 200 above its centre; the badge's top is at 200 + 60 = 260, so it sticks out
// by 60.
TEST(LayoutAuditCheck, NamesWhatLeavesItsParentAndTextThatDoesNotFit) {
    HeadlessHost host;
    auto& root = UICanvas::Create(host.world(), "popup");
    auto& panel = root.Child("panel").Size(600, 400);
    panel.Child("inside").Anchored(Anchor::TopLeft, {20, -20}).Size(200, 100);
    panel.Child("badge").Anchored(Anchor::Top, {0, 60}).Size(120, 120);  // sticks out of the top
    auto& title = panel.Child("lbTitle").Anchored(Anchor::Bottom).Size(300, 60);
    title.With<Label>(Font::LatinBold, 60, Color::white(), "A title far too long for its box");
    // Ruling out a smaller font forces the long title to be cut, which is the case checked at the
    // end.
    title.Get<Label>().minFontSize = 60;
    // An ellipsis cannot save a box lower than one line.
    auto& tiny = panel.Child("lbTiny").Anchored(Anchor::Right).Size(200, 20);
    tiny.With<Label>(Font::Latin, 40, Color::white(), "Hi");
    tiny.Get<Label>().minFontSize = 40;
    // A list's content runs past its viewport without complaint; its items are checked against it.
    auto& list = panel.Child("list").Anchored(Anchor::Center).Size(400, 100);
    auto& content = list.Child("content").Anchored(Anchor::TopStretch).Height(600);
    content.Child("song_0").Anchored(Anchor::TopStretch).Height(200);
    // Naming the content here is what excuses its height of 600 in a view of 100.
    list.gameObject().AddComponent<ScrollView>().content = &content.gameObject();
    auto& hidden = panel.Child("hidden").Anchored(Anchor::Top, {0, 500});
    // The object would stand far above the panel, but a hidden one is not reported.
    hidden.Active(false);
    root.Get<UICanvas>().LayOut();

    std::vector<LayoutProblem> problems = AuditLayout(root.gameObject());
    std::vector<std::string> paths;
    for (auto& p : problems) paths.push_back(p.path);
    // Paths are the names from the audited root downwards, joined by slashes. The comparison also
    // fixes their order, which here is the order in which the children were made.
    EXPECT_EQ(paths, (std::vector<std::string>{"popup/panel/badge", "popup/panel/lbTiny"}));
    // The long title was cut short with an ellipsis: it fits, so it is no problem.
    EXPECT_TRUE(title.Get<Label>().truncated());
}

}  // namespace
