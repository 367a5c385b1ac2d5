/*
 * Translates SDL events into touches, pointer moves, wheel turns and keys on the World's
 * InputState, and into pause notices for AppEvents. Handle takes one event at a time and turns its
 * position into game coordinates with the geometry last given to SetGeometry, so that must be
 * refreshed when the window changes. What is currently held (fingers, mouse button, keys) is
 * remembered between events. Pausing uses that record to release everything, since the matching
 * release events may not arrive.
 */
#include "backends/sdl/SdlEvents.h"

#include <utility>

#include "platform/app/AppEvents.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace Platform {
namespace {

// Works on the key's symbol in the current layout, not its physical place. Keys that are not
// listed give None, which the callers drop.
KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_f:
            return KeyCode::F;
        case SDLK_j:
            return KeyCode::J;
        case SDLK_k:
            return KeyCode::K;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_p:
            return KeyCode::P;
        case SDLK_a:
            return KeyCode::A;
        default:
            return KeyCode::None;
    }
}

}  // namespace

void SdlEvents::SetGeometry(SDL_Rect area, int outputWidth, int outputHeight, float windowScale) {
    area_ = area;
    outputW_ = outputWidth;
    outputH_ = outputHeight;
    // FromNormalised divides by the scale, so a zero or negative one is replaced by 1.
    windowScale_ = windowScale > 0 ? windowScale : 1;
}

// Window points become output pixels, then pixels relative to the game area, with y turned to
// point up. With scale 2 and an area of 607x1080 at (656, 0), the point (480, 270) becomes pixel
// (960, 540) and then (304, 540). Points over the bars are not clamped and may be negative or
// beyond the area.
Vector2 SdlEvents::FromWindow(float x, float y) const {
    float ox = x * windowScale_ - area_.x, oy = y * windowScale_ - area_.y;
    return {ox, area_.h - oy};
}

// SDL gives touch positions as fractions of the window, from 0 to 1. Dividing by the scale cancels
// the multiplication in FromWindow, so x = 0.5 on an output 1920 wide ends at pixel 960 before the
// area offset.
Vector2 SdlEvents::FromNormalised(float x, float y) const {
    return FromWindow(x * outputW_ / windowScale_, y * outputH_ / windowScale_);
}

// Clears the held state as well as sending the releases. A finger or mouse button lifted later
// then finds no record in Handle and is not released a second time.
void SdlEvents::ReleaseAll(World& world) {
    InputState& in = world.input();
    for (auto& [id, finger] : fingers_) in.TouchUp(finger, {}, true);
    fingers_.clear();
    if (mouseDown_) in.TouchUp(MOUSE_FINGER, {}, true);
    mouseDown_ = false;
    // Keys too: their release would go to another window.
    for (size_t k = 0; k < keyHeld_.size(); ++k)
        if (std::exchange(keyHeld_[k], false)) in.KeyUp(static_cast<KeyCode>(k));
}

void SdlEvents::Pause(World& world, bool paused) {
    // Fingers down when the app leaves are lost: nothing will lift them.
    if (paused) ReleaseAll(world);
    // Runs after the releases, so pause listeners find the input already let go. Nothing here
    // merges repeats: a window that reports both focus lost and minimised raises the pause twice.
    world.Service<AppEvents>().RaisePause(paused);
}

bool SdlEvents::Handle(const SDL_Event& e, World& world) {
    InputState& in = world.input();
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            Pause(world, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Pause(world, false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    Pause(world, true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    Pause(world, false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_FINGERDOWN: {
            // SDL's finger ids can be any 64-bit value, so each press gets a small number of its
            // own, which the map keeps until the finger is lifted. After 99 is handed out the
            // counter reaches 100 and returns to 1.
            int id = nextFinger_++;
            if (nextFinger_ > LAST_TOUCH_FINGER) nextFinger_ = 1;
            fingers_[e.tfinger.fingerId] = id;
            in.TouchDown(id, FromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION:
            // A finger missing from the map was released by a pause or never seen going down, so
            // its movement is ignored.
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
                in.TouchMove(it->second, FromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                in.TouchUp(it->second, FromNormalised(e.tfinger.x, e.tfinger.y));
                fingers_.erase(it);
            }
            break;
        // Mouse events SDL makes up from touches would press twice: only the real mouse counts.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                in.TouchDown(MOUSE_FINGER,
                             FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // With the button held, movement drags finger 0; otherwise it only reports where the
            // pointer is.
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
                in.TouchMove(MOUSE_FINGER,
                             FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            else if (e.motion.which != SDL_TOUCH_MOUSEID)
                in.PointerMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            // The wheel acts where the pointer is, so scroll views know whether it is over them.
            float notches = static_cast<float>(e.wheel.y);
            // A flipped wheel reports the opposite sign, so 1 becomes -1 and the game sees one
            // convention.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            in.Wheel(notches,
                     FromWindow(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)));
            break;
        }
        case SDL_MOUSEBUTTONUP:
            // Only a press recorded here is released. After a pause has lifted the mouse, the real
            // button-up does nothing.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                in.TouchUp(MOUSE_FINGER,
                           FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_KEYDOWN: {
            // Auto-repeat is dropped, so holding a key gives a single KeyDown.
            if (e.key.repeat) break;
            SDL_Keycode k = e.key.keysym.sym;
            // F11 sets this flag and is also passed on as an ordinary key. The flag stays set
            // until fullScreenRequested reads and clears it, so two presses before that read count
            // as one request.
            if (k == SDLK_F11) toggleFullScreen_ = true;
            if (KeyCode code = KeyOf(k); code != KeyCode::None) {
                keyHeld_[static_cast<size_t>(code)] = true;
                in.KeyDown(code);
            }
            break;
        }
        case SDL_KEYUP: {
            if (KeyCode code = KeyOf(e.key.keysym.sym); code != KeyCode::None) {
                keyHeld_[static_cast<size_t>(code)] = false;
                in.KeyUp(code);
            }
            break;
        }
        default:
            break;
    }
    return true;
}

}  // namespace Platform
