#pragma once
// The window without a GPU: our own software drawing (the renderer muvra-sim's screenshots use, into a
// surface in the looks' own pixel format, where every copy is a plain one) and one copy of the finished
// frame into the window's own pixels. SDL's software renderer drawing straight into the window's pixel
// format takes about ten times as long for the same frame, and a software OpenGL more still.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace Platform {

class SoftwareWindow {
public:
    // Null (the reason in `error`) when the window has no pixels of its own to show.
    static std::unique_ptr<SoftwareWindow> Create(SDL_Window* window, std::string& error);
    ~SoftwareWindow();
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;

    // Draws into the frame; made again (with a new renderer) when Fit changes the size.
    SDL_Renderer* renderer() const { return renderer_; }
    // The window's pixels changed size: true when the frame (and its renderer) was made again.
    bool Fit();
    // The frame into the window.
    void Present();

    // Whether `renderer` draws without a GPU: SDL's software renderer, or OpenGL on a software
    // rasteriser (llvmpipe, softpipe, swrast).
    static bool DrawsInSoftware(SDL_Renderer* renderer);

private:
    explicit SoftwareWindow(SDL_Window* window) : window_(window) {}
    bool Make(int width, int height, std::string& error);
    void Drop();

    SDL_Window* window_;
    SDL_Surface* frame_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace Platform
