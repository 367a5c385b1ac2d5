#pragma once
// The game in a browser page: a World drawn through WebGL 2 on the page's canvas (#canvas) by the
// desktop's renderer, input from the page's touch (every finger), mouse and keys through Emscripten's
// html5 events, and the frame on the page's animation frame. One thread: every event arrives between
// frames and becomes the next frame's input. The game's area is the whole canvas on a phone held
// upright (3:4 to 9:21), the largest such rectangle in the middle otherwise.
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>

#include "backends/sdl/render/SdlRenderer.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace Platform {

class WebHost {
public:
    // Null when the page has no WebGL 2 (the reason in `error`).
    static std::unique_ptr<WebHost> Create(std::string& error);
    ~WebHost();

    World& world() { return world_; }
    SdlRenderer& renderer() { return *renderer_; }

    // Reads the canvas's size on the page and follows it.
    void UpdateGeometry();
    // One frame of `seconds`: this frame's input, the World's tick (which draws), the batch drawn.
    void Frame(double seconds);
    // Milliseconds of the last frames' work, for the figures.
    double lastFrameMs() const { return lastFrameMs_; }
    int canvasWidth() const { return canvasW_; }
    int canvasHeight() const { return canvasH_; }

    // From the page's event callbacks.
    void TouchDown(long id, float x, float y);
    void TouchMove(long id, float x, float y);
    void TouchUp(long id, float x, float y, bool canceled);
    void MouseDown(float x, float y);
    void MouseMove(float x, float y);
    void MouseUp(float x, float y);
    void Wheel(float notches, float x, float y);
    void Key(KeyCode key, bool down);
    void Pause(bool paused);

private:
    WebHost() = default;
    Vector2 FromPage(float cssX, float cssY) const;
    void ReleaseAll();

    World world_;
    SDL_Renderer* gl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    int canvasW_ = 0, canvasH_ = 0;
    float pixelsPerCss_ = 1;
    SDL_Rect area_{0, 0, 1, 1};
    std::map<long, int> fingers_;  // the page's touch identifiers → the game's fingers
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    bool paused_ = false;
    double lastFrameMs_ = 0;
};

}  // namespace Platform
