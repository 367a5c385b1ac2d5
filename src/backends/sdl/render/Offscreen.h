#pragma once
// Draws the World with SDL's software renderer into a surface: no display needed. Screenshot tests,
// muvra-sim's screenshots and the frame benchmark use it.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "backends/sdl/render/SdlRenderer.h"
#include "platform/core/Math.h"

namespace Platform {

class World;

class Offscreen {
public:
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
    bool ok() const { return renderer_ != nullptr; }

    // Renders the World as if its screen were this size (the World's own size is restored).
    void Render(World& world);
    // The pixel at (x, y) from the top-left, as drawn last.
    Color Pixel(int x, int y) const;
    // Written whole to a temporary name, then renamed into place.
    bool SavePng(const std::string& path) const;
    SdlRenderer& renderer() { return *renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// One picture of the World at `width` × `height`, saved as PNG; false (and a warning) on failure.
bool SaveScreenshot(World& world, const std::string& path, int width, int height);

}  // namespace Platform
