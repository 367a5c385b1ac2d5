/*
 * Runs a World on the page's canvas: Create makes the WebGL context, the renderer and the event
 * listeners, and the owner then calls Frame once for each picture. The free functions below are
 * the listeners; each turns a browser event into a call on the WebHost whose pointer was
 * registered with it. Those methods shift page positions into the game's area with FromPage and
 * hand them to the World's input, which Frame opens before it ticks the World and flushes the
 * drawing. FromPage depends on the scale and area that UpdateGeometry last stored, so the geometry
 * has to be known before the first event.
 */
#include "backends/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "backends/web/WebGlRenderer.h"
#include "platform/Log.h"
#include "platform/app/AppEvents.h"

namespace Platform {
namespace {

constexpr const char* kCanvas = "#canvas";
// The mouse plays as finger 0 and touches take 1 to 15, so a mouse press and a touch at the same
// moment never share a number.
constexpr int MOUSE_FINGER = 0;
constexpr int LAST_TOUCH_FINGER = 15;

WebHost* Of(void* data) {
    return static_cast<WebHost*>(data);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    WebHost* host = Of(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that merely rest on the glass while another one moves; only
        // the changed ones belong to this event.
        if (!t.isChanged) continue;
        const float x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                host->TouchDown(t.identifier, x, y);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                host->TouchMove(t.identifier, x, y);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                host->TouchUp(t.identifier, x, y, false);
                break;
            // Of the four touch events registered in Create, the one left is touchcancel: the
            // browser took the finger away, so it ends as canceled and not as a lift.
            default:
                host->TouchUp(t.identifier, x, y, true);
                break;
        }
    }
    return EM_TRUE;  // no mouse events made up from the touch, no scrolling of the page
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    WebHost* host = Of(data);
    const float x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0)
        host->MouseDown(x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0)
        host->MouseUp(x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        host->MouseMove(x, y);
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
    // A notch is about a hundred pixels of the page's wheel; up (negative deltaY) is a positive notch.
    const double pixels = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY : e->deltaY * 100;
    // A pixel delta of -100 gives 1 notch. In the other units a delta of 3 counts as 300 pixels
    // and gives -3.
    Of(data)->Wheel(static_cast<float>(-pixels / 100), static_cast<float>(e->mouse.targetX),
                    static_cast<float>(e->mouse.targetY));
    return EM_TRUE;
}

// Goes by the key's place on the keyboard (the DOM's `code`), not by the letter it types, so the
// layout in use does not move the game's keys.
KeyCode KeyOf(const char* code) {
    const std::string c = code;
    if (c == "Escape" || c == "Backspace") return KeyCode::Escape;
    if (c == "KeyD") return KeyCode::D;
    if (c == "KeyF") return KeyCode::F;
    if (c == "KeyJ") return KeyCode::J;
    if (c == "KeyK") return KeyCode::K;
    if (c == "Space") return KeyCode::Space;
    if (c == "Enter") return KeyCode::Return;
    if (c == "KeyP") return KeyCode::P;
    if (c == "KeyA") return KeyCode::A;
    return KeyCode::None;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    const KeyCode key = KeyOf(e->code);
    // Keys the game does not use stay with the browser, so reloading and other shortcuts go on
    // working.
    if (key == KeyCode::None) return EM_FALSE;
    // A held key's repeats are swallowed, so the page does not act on them and the game sees one
    // press until the release.
    if (e->repeat) return EM_TRUE;
    Of(data)->Key(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    Of(data)->Pause(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    Of(data)->UpdateGeometry();
    return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebHost> WebHost::Create(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // Kept after a frame, so the page can read the screen (a share's picture, the tests' screenshots).
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    // Emscripten gives a positive handle on success; zero and negative values are failures.
    if (context <= 0) {
        error = "this browser has no WebGL 2";
        return nullptr;
    }
    // CreateRenderer works on the current context, so this has to come first.
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebHost> host(new WebHost());
    // The size of 1 by 1 only serves until UpdateGeometry below sets the real one.
    host->gl_ = WebGl::CreateRenderer(1, 1);
    if (!host->gl_) {
        error = "WebGL 2 shaders do not build here";
        return nullptr;
    }
    host->renderer_ = std::make_unique<SdlRenderer>(host->gl_);
    SdlRenderer* r = host->renderer_.get();
    // The World keeps a bare pointer to the renderer, which is why the destructor clears this
    // callback before it frees the renderer.
    host->world_.SetRenderer([r](World& w) { r->RenderWorld(w); });
    host->UpdateGeometry();

    void* self = host.get();
    emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, OnMouse);
    // Release and movement are heard on the whole document: a drag that leaves the canvas still
    // moves and still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, self, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnResize);
    return host;
}

WebHost::~WebHost() {
    // The listeners hold a bare pointer to this host, so they go first. The call removes every
    // html5 listener of the module, not just this host's.
    emscripten_html5_remove_all_event_listeners();
    world_.SetRenderer({});
    renderer_.reset();
    WebGl::DestroyRenderer(gl_);
}

void WebHost::UpdateGeometry() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    // Sharp on a phone's dense screen, at most two pixels a CSS pixel: a software WebGL pays per pixel.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, 2.0);
    // A canvas of 390 by 844 CSS pixels on a screen of ratio 3 is drawn at ratio 2, as 780 by
    // 1688. A collapsed canvas still counts as one pixel.
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    // Every frame asks; only a change (a turned phone, a resized window) lays the game out again.
    if (w == canvasW_ && h == canvasH_ && static_cast<float>(ratio) == pixelsPerCss_) return;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    canvasW_ = w;
    canvasH_ = h;
    pixelsPerCss_ = static_cast<float>(ratio);
    WebGl::SetOutputSize(gl_, w, h);
    // Upright shapes from 3:4 to 9:21 fill the canvas; anything wider or narrower is boxed.
    int aw = w, ah = h;
    // A 1920 by 1080 window is too wide: the width becomes 1080 * 3 / 4 = 810 and the area starts
    // at x = 555. A 400 by 1000 one is too tall: the height becomes 400 * 21 / 9 = 933, starting
    // at y = 33.
    if (aw * 4 > ah * 3) aw = ah * 3 / 4;
    if (ah * 9 > aw * 21) ah = aw * 21 / 9;
    area_ = {(w - aw) / 2, (h - ah) / 2, std::max(1, aw), std::max(1, ah)};
    renderer_->SetArea(area_);
    world_.SetScreenSize(area_.w, area_.h);
}

// Scales to canvas pixels, moves the origin to the area's corner and turns y upwards. With the
// area {555, 0, 810, 1080} at ratio 1, the page's (960, 270) becomes (405, 810). Points in the
// side bars are not clamped and fall outside the area.
Vector2 WebHost::FromPage(float cssX, float cssY) const {
    const float x = cssX * pixelsPerCss_ - area_.x, y = cssY * pixelsPerCss_ - area_.y;
    return {x, area_.h - y};
}

void WebHost::Frame(double seconds) {
    const double began = emscripten_get_now();
    world_.MakeCurrent();
    world_.input().BeginFrame();
    world_.Tick(seconds);
    // The tick leaves its last quads gathered in the batch; without this they would miss the
    // frame.
    WebGl::Flush(gl_);
    lastFrameMs_ = emscripten_get_now() - began;
}

void WebHost::TouchDown(long id, float x, float y) {
    const int finger = nextFinger_++;
    // After finger 15 the count goes back to 1, skipping the mouse's 0.
    if (nextFinger_ > LAST_TOUCH_FINGER) nextFinger_ = 1;
    fingers_[id] = finger;
    world_.input().TouchDown(finger, FromPage(x, y));
}

void WebHost::TouchMove(long id, float x, float y) {
    // A touch that ReleaseAll has already ended is no longer in the map, so its late moves and
    // lifts are ignored.
    if (auto it = fingers_.find(id); it != fingers_.end())
        world_.input().TouchMove(it->second, FromPage(x, y));
}

void WebHost::TouchUp(long id, float x, float y, bool canceled) {
    if (auto it = fingers_.find(id); it != fingers_.end()) {
        world_.input().TouchUp(it->second, FromPage(x, y), canceled);
        fingers_.erase(it);
    }
}

void WebHost::MouseDown(float x, float y) {
    if (mouseDown_) return;
    mouseDown_ = true;
    world_.input().TouchDown(MOUSE_FINGER, FromPage(x, y));
}

void WebHost::MouseMove(float x, float y) {
    if (mouseDown_)
        world_.input().TouchMove(MOUSE_FINGER, FromPage(x, y));
    else
        world_.input().PointerMove(FromPage(x, y));
}

void WebHost::MouseUp(float x, float y) {
    // As releases are heard on the whole document, one may come without a press on the canvas, or
    // after ReleaseAll ended the press.
    if (!mouseDown_) return;
    mouseDown_ = false;
    world_.input().TouchUp(MOUSE_FINGER, FromPage(x, y));
}

void WebHost::Wheel(float notches, float x, float y) {
    world_.input().Wheel(notches, FromPage(x, y));
}

void WebHost::Key(KeyCode key, bool down) {
    if (down)
        world_.input().KeyDown(key);
    else
        world_.input().KeyUp(key);
}

// Ends every press as canceled, so the position passed is just a zero. Emptying the map and the
// mouse flag keeps the page's own later events from ending them twice.
void WebHost::ReleaseAll() {
    for (auto& [id, finger] : fingers_) world_.input().TouchUp(finger, {}, true);
    fingers_.clear();
    if (mouseDown_) world_.input().TouchUp(MOUSE_FINGER, {}, true);
    mouseDown_ = false;
}

void WebHost::Pause(bool paused) {
    // Only a change goes on, so AppEvents hears each pause and each return once.
    if (paused == paused_) return;
    paused_ = paused;
    // Fingers on the glass when the tab goes are lost: nothing will lift them.
    if (paused) ReleaseAll();
    world_.Service<AppEvents>().RaisePause(paused);
}

}  // namespace Platform
