#pragma once
// Turns SDL's events into the World's input and app events: every touch finger under its own id
// (from 1), the mouse as finger 0, keys D F J K as fingers 100–103 pressing the bottom row of
// columns 0–3, Escape and the phone's back key as the back key, focus loss and minimising as the app
// pausing. Points go from the window into the game's letterboxed 9:16 area, origin lower left.
#include <SDL2/SDL.h>

#include <array>
#include <map>
#include <utility>

#include "platform/core/Math.h"

namespace Platform {

class World;

class SdlEvents {
public:
    static constexpr int MOUSE_FINGER = 0;
    static constexpr int KEY_FINGER_BASE = 100;
    // The four column keys, left to right.
    static constexpr std::array<SDL_Keycode, 4> COLUMN_KEYS{SDLK_d, SDLK_f, SDLK_j, SDLK_k};

    // `area`: the game's part of the output in output pixels; `windowScale`: output pixels per
    // window point (above 1 on high-density screens).
    void SetGeometry(SDL_Rect area, int outputWidth, int outputHeight, float windowScale);
    // Returns false for a quit request.
    bool Handle(const SDL_Event& event, World& world);

    bool fullScreenRequested() { return std::exchange(toggleFullScreen_, false); }
    // Where a column key presses, in the World's screen pixels: the column's centre, a little above
    // the bottom line.
    static Vector2 ColumnKeyPoint(int column, int screenWidth, int screenHeight);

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
    std::array<bool, 4> columnHeld_{};
    bool toggleFullScreen_ = false;
};

}  // namespace Platform
