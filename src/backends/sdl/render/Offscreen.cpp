/*
 * Draws a World into a surface in memory and gives the result back as single pixels or as a PNG.
 * The constructor stacks three things: the surface, SDL's software renderer on it, and an
 * SdlRenderer on that; ok() tells whether the stack is complete. Render fills the surface, so it
 * comes before Pixel and SavePng, which read whatever was drawn last. SaveScreenshot runs the
 * whole path once for a single picture.
 */
#include "backends/sdl/render/Offscreen.h"

#include <cstdio>
#include <filesystem>

#include "backends/sdl/png/PngFile.h"
#include "platform/Log.h"
#include "platform/core/World.h"

namespace Platform {

Offscreen::Offscreen(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        Log::Warning(std::string("Software renderer not made: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
    renderer_->SetArea({0, 0, width, height});
}

Offscreen::~Offscreen() {
    // Taken down in reverse order of making: the SdlRenderer destroys its textures while sdl_ is
    // alive, and sdl_ draws into surface_.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::Render(World& world) {
    if (!renderer_) return;
    int w = world.screenWidth(), h = world.screenHeight();
    world.SetScreenSize(width_, height_);
    // Drawing may look up the current World, so this one takes that place for the draw and an
    // earlier one gets it back.
    World* before = World::CurrentOrNull();
    world.MakeCurrent();
    renderer_->RenderWorld(world);
    SDL_RenderPresent(sdl_);
    if (before) before->MakeCurrent();
    world.SetScreenSize(w, h);
}

Color Offscreen::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    SDL_LockSurface(surface_);
    // The pitch counts bytes and a pixel has four, so pitch / 4 is the step between rows.
    uint32_t p = static_cast<const uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    SDL_UnlockSurface(surface_);
    return {((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f, 1};
}

bool Offscreen::SavePng(const std::string& path) const {
    if (!surface_) return false;
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string temp = path + ".tmp";
    std::string error;
    if (!SavePngSurface(surface_, temp, &error)) {
        Log::Warning("Screenshot not written to " + path + ": " + error);
        std::remove(temp.c_str());
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) Log::Warning("Screenshot not moved into place at " + path + ": " + ec.message());
    return !ec;
}

bool SaveScreenshot(World& world, const std::string& path, int width, int height) {
    Offscreen offscreen(width, height);
    if (!offscreen.ok()) return false;
    offscreen.Render(world);
    return offscreen.SavePng(path);
}

}  // namespace Platform
