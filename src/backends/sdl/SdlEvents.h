#pragma once
// Turns SDL's events into the World's input and app events: every touch finger under its own id
// (1–99), the mouse as finger 0, keys as the World's keys (the board turns D F J K into touches of its
// columns itself: it knows where they are), Escape and the phone's back key as the back key, focus
// loss and minimising as the app pausing. Points go from the window into the game's letterboxed 9:16
// area, origin lower left.
#include <SDL2/SDL.h>

#include <array>
#include <map>
#include <utility>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace Platform {

class World;

class SdlEvents {
public:
    static constexpr int MOUSE_FINGER = 0;
    // Touch fingers are numbered from 1 up to this and then again from 1; the ids above are left free
    // for touches the game makes itself.
    static constexpr int LAST_TOUCH_FINGER = 99;

    // `area`: the game's part of the output in output pixels; `windowScale`: output pixels per
    // window point (above 1 on high-density screens).
    void SetGeometry(SDL_Rect area, int outputWidth, int outputHeight, float windowScale);
    // Returns false for a quit request.
    bool Handle(const SDL_Event& event, World& world);

    bool fullScreenRequested() { return std::exchange(toggleFullScreen_, false); }

private:
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalised(float x, float y) const;
    void Pause(World& world, bool paused);
    void ReleaseAll(World& world);

    SDL_Rect area_{0, 0, 540, 960};
    int outputW_ = 540, outputH_ = 960;
    float windowScale_ = 1;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld_{};
    bool toggleFullScreen_ = false;
};

}  // namespace Platform
