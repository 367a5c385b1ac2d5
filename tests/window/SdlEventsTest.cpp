// Window events as the game sees them: fingers, mouse, column keys, back key, app pause; letterboxed.
#include <gtest/gtest.h>

#include <vector>

#include "backends/sdl/SdlEvents.h"
#include "backends/sdl/SdlHost.h"
#include "platform/app/AppEvents.h"
#include "platform/input/Input.h"
#include "platform/services/UrlOpener.h"
#include "support/HeadlessFixture.h"

using namespace Platform;

namespace {

// Hands SDL events made by hand to SdlEvents and checks what the world's input and app events make
// of them; two plain tests at the end check the game area's shape and which addresses may be
// opened. The helpers each fill in one event and pass it to Send. Input is gathered between
// frames, so a test sends its events, begins a frame and only then looks at keys and touches.
// Expected positions follow from the geometry in SetUp: take 230 from the window's x, and take the
// window's y from 960.
class WindowInput : public MuvraTest::HeadlessTest {
protected:
    SdlEvents events;
    // A 1000 × 960 window: the 540 × 960 game area sits 230 pixels in.
    void SetUp() override {
        // Set by hand to get wide bars: SdlHost::GameArea would give a 1000 × 960 window an area
        // 720 wide. The area's size must match the world's screen size below for the expected
        // positions to hold.
        events.SetGeometry({230, 0, 540, 960}, 1000, 960, 1.0f);
        world().SetScreenSize(540, 960);
    }
    // Handle answers false for a quit, so every event sent this way must be one that lets the game
    // go on. The assertion leaves only this helper, not the test that called it.
    void Send(SDL_Event e) { ASSERT_TRUE(events.Handle(e, world())); }
    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        Send(e);
    }
    // SDL gives finger positions as fractions of the whole window, bars included, with y growing
    // downwards.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    // Motion and button events keep their position in different members of SDL's event union, so
    // each kind fills its own. A which of 0 stands for an ordinary mouse.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        Send(e);
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Send(e);
    }
    // Begins a new frame on each call, so calling it twice moves the touch's phase on. The result
    // is null when that finger has no touch.
    const Touch* Frame(int finger) {
        world().input().BeginFrame();
        return world().input().FindTouch(finger);
    }
};

TEST_F(WindowInput, ColumnKeysReachTheGameAsKeysAndMakeNoTouch) {
    // The board turns them into touches of its columns; the window only passes them on.
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_d, KeyCode::D}, {SDLK_f, KeyCode::F}, {SDLK_j, KeyCode::J}, {SDLK_k, KeyCode::K}};
    for (auto [sdl, key] : keys) {
        Key(sdl, true);
        world().input().BeginFrame();
        EXPECT_TRUE(world().input().GetKeyDown(key));
        EXPECT_TRUE(world().input().touches().empty());
        // Held keys repeat; a repeat is not a new press.
        SDL_Event repeat{};
        repeat.type = SDL_KEYDOWN;
        repeat.key.keysym.sym = sdl;
        repeat.key.repeat = 1;
        Send(repeat);
        world().input().BeginFrame();
        EXPECT_TRUE(world().input().GetKey(key));
        EXPECT_FALSE(world().input().GetKeyDown(key));
        Key(sdl, false);
        world().input().BeginFrame();
        EXPECT_TRUE(world().input().GetKeyUp(key));
        EXPECT_TRUE(world().input().touches().empty());
    }
}

TEST_F(WindowInput, TheWheelScrollsWhereThePointerIs) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;  // towards the player: down the list
    e.wheel.mouseX = 230 + 100;
    e.wheel.mouseY = 960 - 300;
    Send(e);
    // The same event is sent again with the pointer unmoved; only the turn and its direction
    // change.
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the other way round
    Send(e);
    world().input().BeginFrame();
    // Both turns fall in one frame and add up: -2, then +1 reversed to -1 by the flipped
    // direction, makes -3.
    EXPECT_FLOAT_EQ(world().input().wheelDelta(), -3);
    EXPECT_NEAR(world().input().pointerPosition().x, 100, 0.01f);
    EXPECT_NEAR(world().input().pointerPosition().y, 300, 0.01f);
    world().input().BeginFrame();
    EXPECT_FLOAT_EQ(world().input().wheelDelta(), 0);  // a turn counts in one frame only
    // A pointer moving with no button held is followed, but presses nothing.
    Mouse(SDL_MOUSEMOTION, 230 + 40, 960 - 50);
    EXPECT_EQ(Frame(SdlEvents::MOUSE_FINGER), nullptr);
    EXPECT_NEAR(world().input().pointerPosition().x, 40, 0.01f);
}

TEST_F(WindowInput, EachFingerKeepsItsOwnIdAndTheMouseIsFingerZero) {
    Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 7002, 0.3f, 0.9f);
    world().input().BeginFrame();
    ASSERT_EQ(world().input().touches().size(), 2u);
    // The ids are copied out because the next frame changes the touch list. They are only compared
    // with each other, since the game's ids need not be SDL's 7001 and 7002.
    int first = world().input().touches()[0].fingerId, second = world().input().touches()[1].fingerId;
    EXPECT_NE(first, second);
    // Half of the 1000 wide window is 500, less the 230 of the left bar: 270 in the game.
    EXPECT_NEAR(world().input().touches()[0].position.x, 500 - 230, 0.5f);
    EXPECT_NEAR(world().input().touches()[0].position.y, 480, 0.5f);
    Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f);
    world().input().BeginFrame();
    // A lifted finger can still be found in the frame that reports its end.
    EXPECT_EQ(world().input().FindTouch(first)->phase, TouchPhase::Ended);
    EXPECT_NE(world().input().FindTouch(second)->phase, TouchPhase::Ended);

    // The mouse SDL makes up from a touch is not a second press.
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(Frame(SdlEvents::MOUSE_FINGER), nullptr);
    // The letterbox bar is outside the game: x = 230 is the game's left edge, y is flipped.
    Mouse(SDL_MOUSEBUTTONDOWN, 230 + 100, 960 - 200);
    const Touch* m = Frame(SdlEvents::MOUSE_FINGER);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->phase, TouchPhase::Began);
    EXPECT_NEAR(m->position.x, 100, 0.01f);
    EXPECT_NEAR(m->position.y, 200, 0.01f);
    Mouse(SDL_MOUSEMOTION, 230 + 120, 960 - 260);
    EXPECT_EQ(Frame(SdlEvents::MOUSE_FINGER)->phase, TouchPhase::Moved);
    Mouse(SDL_MOUSEBUTTONUP, 230 + 120, 960 - 260);
    // The release comes at the very place of the last move, and still counts as the end of the
    // touch.
    EXPECT_EQ(Frame(SdlEvents::MOUSE_FINGER)->phase, TouchPhase::Ended);
}

TEST_F(WindowInput, EscapeAndThePhoneBackKeyAreTheBackKey) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Key(k, true);
        world().input().BeginFrame();
        EXPECT_TRUE(world().input().GetKeyDown(KeyCode::Escape));
        Key(k, false);
        // The release gets a frame of its own, so the second key's press starts from a key that is
        // up.
        world().input().BeginFrame();
    }
    Key(SDLK_F11, true);
    EXPECT_TRUE(events.fullScreenRequested());
    // Asking for the request also clears it, so one press of F11 switches the screen once.
    EXPECT_FALSE(events.fullScreenRequested());
}

TEST_F(WindowInput, LeavingTheWindowPausesOnceAndLiftsHeldFingers) {
    std::vector<bool> seen;
    int token = world().Service<AppEvents>().SubscribePause([&](bool p) { seen.push_back(p); });
    Key(SDLK_d, true);
    Mouse(SDL_MOUSEBUTTONDOWN, 400, 400);
    world().input().BeginFrame();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    // Minimizing after the focus is lost is a second sign of the same leaving, and must not report
    // a second pause; restoring and regaining the focus likewise report one return.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    world().input().BeginFrame();
    // No key-up or button-up was sent: leaving the window itself lets go of the key and cancels
    // the touch, which is Canceled and not Ended.
    EXPECT_FALSE(world().input().GetKey(KeyCode::D));
    EXPECT_EQ(world().input().FindTouch(SdlEvents::MOUSE_FINGER)->phase, TouchPhase::Canceled);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The callback holds a reference to the local list, so it is taken off before the list goes;
    // the next loss of focus then adds nothing.
    world().Service<AppEvents>().UnsubscribePause(token);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(seen.size(), 2u);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Calls Handle directly, because Send would fail on the false that tells the window to close.
    EXPECT_FALSE(events.Handle(quit, world()));
}

// The window lays the screens out at its own shape from 9:21 to 3:4; bars only beyond that range.
TEST(Letterbox, TheGameTakesTheWindowsShapeWithinTheScreensRangeAndBarsBeyondIt) {
    // The last three windows fall outside the range. At 540 × 1400 the height stops at 540 × 21 /
    // 9 = 1260, leaving bars of 70; at 1000 × 960 the width stops at 960 × 3 / 4 = 720, leaving
    // 140; at 1920 × 1080 it stops at 810, leaving 555. 1080 × 2520 is exactly 9:21 and fills the
    // window.
    struct Case {
        int w, h;
        SDL_Rect area;
    } cases[] = {{540, 960, {0, 0, 540, 960}},     {1080, 1920, {0, 0, 1080, 1920}},
                 {1080, 2340, {0, 0, 1080, 2340}}, {1080, 2520, {0, 0, 1080, 2520}},
                 {1080, 1440, {0, 0, 1080, 1440}}, {540, 1200, {0, 0, 540, 1200}},
                 {540, 1400, {0, 70, 540, 1260}},  {1000, 960, {140, 0, 720, 960}},
                 {1920, 1080, {555, 0, 810, 1080}}};
    for (const Case& c : cases) {
        SDL_Rect a = SdlHost::GameArea(c.w, c.h);
        EXPECT_EQ(a.x, c.area.x) << c.w << "x" << c.h;
        EXPECT_EQ(a.y, c.area.y) << c.w << "x" << c.h;
        EXPECT_EQ(a.w, c.area.w) << c.w << "x" << c.h;
        EXPECT_EQ(a.h, c.area.h) << c.w << "x" << c.h;
    }
}

TEST(UrlOpener, OnlyWebMailAndMessageAddressesLeaveTheGame) {
    // The scheme is matched whatever its case, but a good scheme is not enough: a web address with
    // nothing after the slashes or with a line break inside is refused too.
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {{"https://example.org/support", true},
                 {"HTTP://example.org", true},
                 {"mailto:help@example.org?subject=Muvra", true},
                 {"sms:+15550100?body=hi", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"intent://x", false},
                 {"https://", false},
                 {"https://a\nb", false},
                 {"", false}};
    for (const Case& c : cases) EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
}

}  // namespace
