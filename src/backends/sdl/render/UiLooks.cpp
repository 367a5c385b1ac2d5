#include "backends/sdl/render/UiLooks.h"

#include <cmath>

#include "backends/sdl/render/Canvas.h"
#include "platform/render/Palette.h"

namespace Platform {
namespace {
struct Box {
    int size;  // the corners and a band between them that the nine-slice stretches
    float radius;
    int slice;
};

// Rounded boxes: the radius in reference units, the slice a little wider than the corner's feather.
// Every texel takes the look's one colour, only its alpha differs: a fully transparent texel left
// black would be blended into the edge when the look is scaled and draw a grey fringe round it.
SDL_Surface* OneColour(SDL_Surface* s, uint32_t rgb) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] = (row[x] & 0xff000000u) | rgb;
    }
    SDL_UnlockSurface(s);
    return s;
}

bool BoxOf(std::string_view name, Box& box) {
    if (name == "ui_panel") return box = {160, 56, 60}, true;
    if (name == "ui_card") return box = {96, 30, 34}, true;
    if (name == "ui_round") return box = {64, 18, 22}, true;
    if (name == "ui_pill") return box = {208, 100, 102}, true;
    return false;
}
}  // namespace

bool UiLooks::Knows(std::string_view name) {
    Box b;
    return BoxOf(name, b) || name == "ui_circle" || name == "ui_shadow" || name == "ui_ring" ||
           name == "ui_gloss";
}

LookArt UiLooks::Paint(std::string_view name) {
    Box b;
    if (BoxOf(name, b)) {
        Canvas c(b.size, b.size);
        c.Fill(Canvas::RoundRect(0.5f, 0.5f, b.size - 1.0f, b.size - 1.0f, b.radius), Color::white());
        return {OneColour(c.ToSurface(), 0xffffff), b.slice, 1, true};
    }
    if (name == "ui_circle") {
        Canvas c(128, 128);
        c.Fill(Canvas::Circle(64, 64, 63), Color::white());
        return {OneColour(c.ToSurface(), 0xffffff), 0, 1, true};
    }
    if (name == "ui_ring") {
        Canvas c(128, 128);
        c.Stroke(Canvas::Circle(64, 64, 52), 12, Color::white());
        return {OneColour(c.ToSurface(), 0xffffff), 0, 1, true};
    }
    if (name == "ui_shadow") {
        // A soft dark halo around a rounded box: drawn a little larger than the panel it sits under.
        Canvas c(240, 240);
        c.Glow(Canvas::RoundRect(60, 60, 120, 120, 48), 56, Color::black().WithAlpha(0.42f));
        c.Fill(Canvas::RoundRect(60, 60, 120, 120, 48), Color::black().WithAlpha(0.42f));
        return {OneColour(c.ToSurface(), 0x000000), 110, 1, true};
    }
    if (name == "ui_gloss") {
        // A light band fading down: laid over a filled button's top half.
        Canvas c(64, 64);
        c.Fill(Canvas::RoundRect(0, 0, 64, 64, 0),
               Canvas::Vertical(0, Color::white().WithAlpha(0.28f), 64, Color::white().WithAlpha(0)));
        return {OneColour(c.ToSurface(), 0xffffff), 0, 1, true};
    }
    return {};
}

}  // namespace Platform
