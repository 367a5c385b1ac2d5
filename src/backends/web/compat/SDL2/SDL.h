#pragma once
// The few SDL2 calls the game's painter and renderer (backends/sdl/render) make, for the browser build,
// where there is no SDL: pictures in memory (SurfaceCalls.cpp) and drawing through WebGL 2
// (WebGlRenderer.cpp). Only what those files use is here, with SDL's meaning, so the browser draws the
// same looks from the same code as the desktop.
#include <cstdint>

using Uint8 = std::uint8_t;
using Uint16 = std::uint16_t;
using Uint32 = std::uint32_t;
using Uint64 = std::uint64_t;
using Sint32 = std::int32_t;

struct SDL_Color {
    Uint8 r, g, b, a;
};
struct SDL_Rect {
    int x, y, w, h;
};
struct SDL_FRect {
    float x, y, w, h;
};
struct SDL_FPoint {
    float x, y;
};

enum : Uint32 {
    SDL_PIXELFORMAT_ARGB8888 = 0x16362004u,  // one 32-bit word 0xAARRGGBB a pixel
    SDL_PIXELFORMAT_ABGR8888 = 0x16762004u,  // bytes R, G, B, A
    SDL_PIXELFORMAT_RGB24 = 0x17101803u,
};

struct SDL_PixelFormat {
    Uint32 format;
    Uint8 BytesPerPixel;
};

enum SDL_BlendMode { SDL_BLENDMODE_NONE = 0, SDL_BLENDMODE_BLEND = 1 };
enum SDL_ScaleMode { SDL_ScaleModeNearest = 0, SDL_ScaleModeLinear = 1 };
enum SDL_RendererFlip { SDL_FLIP_NONE = 0, SDL_FLIP_HORIZONTAL = 1, SDL_FLIP_VERTICAL = 2 };
enum : Uint32 { SDL_RENDERER_SOFTWARE = 1, SDL_RENDERER_ACCELERATED = 2 };

struct SDL_Surface {
    Uint32 flags;
    SDL_PixelFormat* format;
    int w, h, pitch;
    void* pixels;
    // The browser build's own: how the surface is blitted, and whether it owns its pixels.
    SDL_PixelFormat formatStorage;
    SDL_BlendMode blendMode;
    Uint8 colorMod[3];
    bool ownsPixels;
};

struct SDL_RendererInfo {
    const char* name;
    Uint32 flags;
};

struct SDL_Renderer;
struct SDL_Texture;

#define SDL_HINT_RENDER_SCALE_QUALITY "SDL_RENDER_SCALE_QUALITY"

const char* SDL_GetError();
bool SDL_SetHint(const char* name, const char* value);

SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int w, int h, int depth, Uint32 format);
SDL_Surface* SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int w, int h, int depth, int pitch,
                                                Uint32 format);
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* surface, Uint32 format, Uint32 flags);
void SDL_FreeSurface(SDL_Surface* surface);
int SDL_LockSurface(SDL_Surface* surface);
void SDL_UnlockSurface(SDL_Surface* surface);
int SDL_FillRect(SDL_Surface* surface, const SDL_Rect* rect, Uint32 color);
int SDL_SetSurfaceBlendMode(SDL_Surface* surface, SDL_BlendMode mode);
int SDL_SetSurfaceColorMod(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b);
int SDL_BlitSurface(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect);
int SDL_SoftStretch(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* dstRect);
// Scaled copies are filtered, as the desktop library's are by default for text pieces.
int SDL_BlitScaled(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect);
int SDL_SoftStretchLinear(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst,
                          const SDL_Rect* dstRect);
bool SDL_IntersectRect(const SDL_Rect* a, const SDL_Rect* b, SDL_Rect* out);

int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info);
int SDL_GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h);
int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode);
int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
int SDL_RenderClear(SDL_Renderer* renderer);
int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect);
int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect);
typedef enum { SDL_FALSE = 0, SDL_TRUE = 1 } SDL_bool;
SDL_bool SDL_RenderIsClipEnabled(SDL_Renderer* renderer);
void SDL_RenderGetClipRect(SDL_Renderer* renderer, SDL_Rect* rect);
SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
void SDL_DestroyTexture(SDL_Texture* texture);
int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode);
int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b);
int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 a);
int SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);
int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst);
int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst);
int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                      double angle, const SDL_FPoint* center, SDL_RendererFlip flip);
