// Pictures in memory with SDL's meaning, for the painter's and the renderer's code in the browser
// build: 32-bit surfaces in the two byte orders the game uses, filled, converted, blitted with or
// without blending, and stretched.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Holds the last failure's text; a later success does not clear it. The pointer SDL_GetError
// returns is good only until the next failure rewrites the string.
std::string& LastError() {
    static std::string error;
    return error;
}

struct Rgba {
    Uint8 r, g, b, a;
};

// Does no bounds check: callers clip first. Rows are found by pitch, in bytes, since a surface
// over someone else's pixels may have padded rows.
Rgba Get(const SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    if (s->format->format == SDL_PIXELFORMAT_ABGR8888) return {p[0], p[1], p[2], p[3]};
    return {p[2], p[1], p[0], p[3]};  // ARGB8888: B, G, R, A in memory
}

void Put(SDL_Surface* s, int x, int y, Rgba c) {
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    if (s->format->format == SDL_PIXELFORMAT_ABGR8888) {
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    } else {
        p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a;
    }
}

// Get and Put take whatever is not ABGR8888 for ARGB8888 and step four bytes a pixel, so every
// surface must pass this test before it is made. RGB24 has a name in the header but is refused
// here.
bool Supported(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
}

SDL_Surface* Make(int w, int h, Uint32 format, void* pixels, int pitch) {
    auto* s = new SDL_Surface{};
    s->formatStorage = {format, 4};
    // Points into the surface itself, so an SDL_Surface must not be copied by value: the copy's
    // format would still point at the first one.
    s->format = &s->formatStorage;
    s->w = w;
    s->h = h;
    s->blendMode = SDL_BLENDMODE_BLEND;
    s->colorMod[0] = s->colorMod[1] = s->colorMod[2] = 255;
    // Given pixels are borrowed, and ownsPixels stays false. Otherwise the memory is allocated
    // zeroed, which is transparent black, with at least one pixel so that an empty surface still
    // has a block.
    if (pixels) {
        s->pixels = pixels;
        s->pitch = pitch;
    } else {
        s->pitch = w * 4;
        s->pixels = std::calloc(static_cast<size_t>(std::max(1, w * h)), 4);
        s->ownsPixels = true;
    }
    return s;
}

// The part of both rectangles inside their surfaces, the source's moved with the destination's clip.
bool Clip(const SDL_Surface* src, SDL_Rect& s, const SDL_Surface* dst, SDL_Rect& d) {
    // What is cut off the source's left moves the destination right by the same amount: s.x = -3,
    // s.w = 10, d.x = 5 become 0, 7 and 8. The zeroing comes last because the other two steps need
    // the old value.
    if (s.x < 0) d.x -= s.x, s.w += s.x, s.x = 0;
    if (s.y < 0) d.y -= s.y, s.h += s.y, s.y = 0;
    s.w = std::min(s.w, src->w - s.x);
    s.h = std::min(s.h, src->h - s.y);
    // The reverse cut: a destination at -4 skips the source's first four columns. Start and width
    // change together, so the source's right edge stays where the lines above put it.
    if (d.x < 0) s.x -= d.x, s.w += d.x, d.x = 0;
    if (d.y < 0) s.y -= d.y, s.h += d.y, d.y = 0;
    s.w = std::min(s.w, dst->w - d.x);
    s.h = std::min(s.h, dst->h - d.y);
    d.w = s.w;
    d.h = s.h;
    // The widths can have gone negative when the rectangles miss the surface; that counts as
    // nothing to draw.
    return s.w > 0 && s.h > 0;
}

}  // namespace

const char* SDL_GetError() {
    return LastError().c_str();
}

// Hints are accepted and dropped; for surfaces, the function called decides whether a stretch is
// filtered.
bool SDL_SetHint(const char*, const char*) {
    return true;
}

SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32, int w, int h, int, Uint32 format) {
    if (!Supported(format) || w < 0 || h < 0) {
        LastError() = "unsupported surface";
        return nullptr;
    }
    return Make(w, h, format, nullptr, 0);
}

// Wraps the caller's memory without copying it, so that memory must outlive the surface and is not
// freed with it.
SDL_Surface* SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int w, int h, int, int pitch, Uint32 format) {
    if (!Supported(format)) {
        LastError() = "unsupported surface";
        return nullptr;
    }
    return Make(w, h, format, pixels, pitch);
}

// Gives a new surface the caller must free; the source is left as it was. Going through Rgba is
// what reorders the bytes.
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* surface, Uint32 format, Uint32) {
    if (!surface || !Supported(format)) return nullptr;
    SDL_Surface* out = Make(surface->w, surface->h, format, nullptr, 0);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) Put(out, x, y, Get(surface, x, y));
    return out;
}

void SDL_FreeSurface(SDL_Surface* surface) {
    if (!surface) return;
    if (surface->ownsPixels) std::free(surface->pixels);
    delete surface;
}

// Pixels lie in ordinary memory at all times, so there is nothing to lock.
int SDL_LockSurface(SDL_Surface*) {
    return 0;
}
void SDL_UnlockSurface(SDL_Surface*) {}

// Replaces pixels, alpha included, with no blending. A null rectangle means the whole surface, and
// one lying outside leaves the loops empty.
int SDL_FillRect(SDL_Surface* s, const SDL_Rect* rect, Uint32 color) {
    if (!s) return -1;
    SDL_Rect r = rect ? *rect : SDL_Rect{0, 0, s->w, s->h};
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(s->w, r.x + r.w), y1 = std::min(s->h, r.y + r.h);
    // The colour is a pixel of the surface's own format.
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = x0; x < x1; ++x) row[x] = color;
    }
    return 0;
}

int SDL_SetSurfaceBlendMode(SDL_Surface* s, SDL_BlendMode mode) {
    if (!s) return -1;
    s->blendMode = mode;
    return 0;
}

// The tint is applied by SDL_BlitSurface as it reads the source; the stored pixels do not change.
int SDL_SetSurfaceColorMod(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b) {
    if (!s) return -1;
    s->colorMod[0] = r, s->colorMod[1] = g, s->colorMod[2] = b;
    return 0;
}

// Only the position of dstRect is read. On return it holds the part really drawn, with zero width
// and height when everything was clipped, which still counts as success.
int SDL_BlitSurface(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect) {
    if (!src || !dst) return -1;
    SDL_Rect s = srcRect ? *srcRect : SDL_Rect{0, 0, src->w, src->h};
    SDL_Rect d{dstRect ? dstRect->x : 0, dstRect ? dstRect->y : 0, s.w, s.h};
    if (!Clip(src, s, dst, d)) {
        if (dstRect) dstRect->w = dstRect->h = 0;
        return 0;
    }
    const bool blend = src->blendMode == SDL_BLENDMODE_BLEND;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            Rgba c = Get(src, s.x + x, s.y + y);
            // 255 keeps a channel as it is; a value of 200 under a tint of 128 becomes 200 * 128 /
            // 255 = 100.
            c.r = static_cast<Uint8>(c.r * src->colorMod[0] / 255);
            c.g = static_cast<Uint8>(c.g * src->colorMod[1] / 255);
            c.b = static_cast<Uint8>(c.b * src->colorMod[2] / 255);
            if (blend) {
                // Colours are weighted by the source's alpha alone. White at alpha 128 over opaque
                // black gives 128 with alpha 128 + 255 * 127 / 255 = 255; over transparent black
                // it gives 128 with alpha 128.
                const Rgba o = Get(dst, d.x + x, d.y + y);
                const int a = c.a, ia = 255 - a;
                c = {static_cast<Uint8>((c.r * a + o.r * ia) / 255),
                     static_cast<Uint8>((c.g * a + o.g * ia) / 255),
                     static_cast<Uint8>((c.b * a + o.b * ia) / 255), static_cast<Uint8>(a + o.a * ia / 255)};
            }
            Put(dst, d.x + x, d.y + y, c);
        }
    if (dstRect) *dstRect = d;
    return 0;
}

// Walks the visible destination pixels and looks up where each comes from. The scale uses the
// unclipped rectangles, so a picture partly off the surface is cut and not squeezed. The source
// rectangle must lie inside its surface, as reads are clamped to that rectangle only.
static int Stretch(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* dstRect,
                   bool linear) {
    if (!src || !dst) return -1;
    const SDL_Rect s = srcRect ? *srcRect : SDL_Rect{0, 0, src->w, src->h};
    const SDL_Rect d = dstRect ? *dstRect : SDL_Rect{0, 0, dst->w, dst->h};
    if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) return 0;
    for (int y = std::max(0, d.y); y < std::min(dst->h, d.y + d.h); ++y)
        for (int x = std::max(0, d.x); x < std::min(dst->w, d.x + d.w); ++x) {
            // Maps pixel centres, hence the halves. Stretching 2 pixels to 4 gives -0.25, 0.25,
            // 0.75 and 1.25, so both ends are treated alike.
            const float fx = s.x + (x - d.x + 0.5f) * s.w / d.w - 0.5f;
            const float fy = s.y + (y - d.y + 0.5f) * s.h / d.h - 0.5f;
            if (!linear) {
                const int sx = std::clamp(static_cast<int>(std::lround(fx)), s.x, s.x + s.w - 1);
                const int sy = std::clamp(static_cast<int>(std::lround(fy)), s.y, s.y + s.h - 1);
                Put(dst, x, y, Get(src, sx, sy));
                continue;
            }
            // At the edges the border pixel is repeated: -0.25 clamps to pixel 0 with weight 0,
            // and at 1.25 both neighbours are pixel 1. Nothing is read from beyond the source
            // rectangle.
            const int x0 = std::clamp(static_cast<int>(std::floor(fx)), s.x, s.x + s.w - 1);
            const int y0 = std::clamp(static_cast<int>(std::floor(fy)), s.y, s.y + s.h - 1);
            const int x1 = std::min(x0 + 1, s.x + s.w - 1), y1 = std::min(y0 + 1, s.y + s.h - 1);
            const float tx = std::clamp(fx - x0, 0.0f, 1.0f), ty = std::clamp(fy - y0, 0.0f, 1.0f);
            const Rgba a = Get(src, x0, y0), b = Get(src, x1, y0), c = Get(src, x0, y1), e = Get(src, x1, y1);
            // Blends along the two rows by tx, then between them by ty: 0 and 200 at tx = 0.25
            // give 50. Each channel is mixed by itself, alpha too.
            auto mix = [&](Uint8 p, Uint8 q, Uint8 r, Uint8 t) {
                const float top = p + (q - p) * tx, bottom = r + (t - r) * tx;
                return static_cast<Uint8>(std::lround(top + (bottom - top) * ty));
            };
            Put(dst, x, y,
                {mix(a.r, b.r, c.r, e.r), mix(a.g, b.g, c.g, e.g), mix(a.b, b.b, c.b, e.b),
                 mix(a.a, b.a, c.a, e.a)});
        }
    return 0;
}

int SDL_SoftStretch(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* dstRect) {
    return Stretch(src, srcRect, dst, dstRect, false);
}

int SDL_SoftStretchLinear(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst,
                          const SDL_Rect* dstRect) {
    return Stretch(src, srcRect, dst, dstRect, true);
}

// Unlike SDL_BlitSurface, leaves dstRect as the caller set it.
int SDL_BlitScaled(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect) {
    return Stretch(src, srcRect, dst, dstRect, true);
}

// Right and bottom edges are exclusive, so rectangles that only touch do not meet: x from 0 to 10
// and from 10 to 15 gives false. `out` is written even then, with the missing overlap as zero
// width or height.
bool SDL_IntersectRect(const SDL_Rect* a, const SDL_Rect* b, SDL_Rect* out) {
    const int x0 = std::max(a->x, b->x), y0 = std::max(a->y, b->y);
    const int x1 = std::min(a->x + a->w, b->x + b->w), y1 = std::min(a->y + a->h, b->y + b->h);
    *out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return x1 > x0 && y1 > y0;
}
