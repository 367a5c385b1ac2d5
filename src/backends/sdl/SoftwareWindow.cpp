/*
 * Keeps an off-screen ARGB surface with a software renderer on it, and copies the finished picture
 * to the window's own surface on Present. Surface and renderer are made and dropped as a pair, so
 * a change of size replaces both, and anything created with the old renderer must be released
 * before Fit. The window's surface belongs to SDL: it is fetched anew for each use, because a
 * resize invalidates it, and is never freed here.
 */
#include "backends/sdl/SoftwareWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace Platform {

std::unique_ptr<SoftwareWindow> SoftwareWindow::Create(SDL_Window* window, std::string& error) {
    // The window's pixels straight from the display server, not through a texture of a renderer
    // (which would be the software OpenGL again).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown) {
        error = SDL_GetError();
        return nullptr;
    }
    Log::Info(std::string("The window's pixels: ") + SDL_GetPixelFormatName(shown->format->format));
    std::unique_ptr<SoftwareWindow> made(new SoftwareWindow(window));
    if (!made->Make(shown->w, shown->h, error)) return nullptr;
    return made;
}

SoftwareWindow::~SoftwareWindow() {
    Drop();
}

void SoftwareWindow::Drop() {
    // The renderer goes before the surface it draws into. Both pointers are cleared, so a second
    // call does nothing.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
    renderer_ = nullptr;
    frame_ = nullptr;
}

bool SoftwareWindow::Make(int width, int height, std::string& error) {
    Drop();
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
    // Copied to the window as it is: no blending of a frame that is opaque everywhere.
    if (frame_) SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
    if (frame_) renderer_ = SDL_CreateSoftwareRenderer(frame_);
    // One test covers both failures: without a surface renderer_ is still null from the Drop
    // above. The error is read before the clean-up can overwrite it.
    if (!renderer_) {
        error = SDL_GetError();
        Drop();
        return false;
    }
    return true;
}

bool SoftwareWindow::Fit() {
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    // False also when the window has no surface at the moment, in which case the old frame stays.
    if (!shown || (frame_ && shown->w == frame_->w && shown->h == frame_->h)) return false;
    std::string error;
    return Make(shown->w, shown->h, error);
}

void SoftwareWindow::Present() {
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown || !frame_) return;
    // The blit converts from ARGB8888 where the window's format differs.
    SDL_BlitSurface(frame_, nullptr, shown, nullptr);
    SDL_UpdateWindowSurface(window_);
}

bool SoftwareWindow::DrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A renderer that cannot describe itself counts as software, so the caller falls back to its
    // own.
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    // Six letters match both "opengl" and "opengles2"; other accelerated backends are taken to use
    // a GPU.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    // The OpenGL renderer's context is current: ask it what draws.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    // Without a name there is no sign of a software rasteriser, so the renderer is kept.
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(text, soft)) return true;
    return false;
}

}  // namespace Platform
