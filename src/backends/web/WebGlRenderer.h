#pragma once
// SDL_Renderer's drawing calls over WebGL 2 (the browser build's SDL2/SDL.h declares them), so that
// the desktop's renderer draws the page with the same code. Quads are gathered into one buffer and
// drawn together until the texture, the blending or the clip changes.
#include <SDL2/SDL.h>

namespace Platform::WebGl {

// On the current WebGL 2 context (made by the host); null when its shaders do not build.
SDL_Renderer* CreateRenderer(int width, int height);
void DestroyRenderer(SDL_Renderer* renderer);
// The drawing buffer's size in pixels, after the page changed the canvas.
void SetOutputSize(SDL_Renderer* renderer, int width, int height);
// Draws what is gathered; the browser shows the buffer when the frame's callback returns.
void Flush(SDL_Renderer* renderer);
// Quads and draw calls of the frames so far, for the figures.
struct Counts {
    long quads = 0, draws = 0, textures = 0;
};
Counts CountsOf(SDL_Renderer* renderer);

}  // namespace Platform::WebGl
