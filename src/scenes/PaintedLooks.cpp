/*
 * Computes small RGBA pictures pixel by pixel and registers the tick with the world's picture
 * service. Each painter measures a pixel centre's distance to a shape and turns it into alpha,
 * fading over about one pixel so that edges look smooth.
 */
#include "scenes/PaintedLooks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/RuntimePictures.h"

namespace Vantu::Keyfall {

using namespace Platform;

namespace {
// Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 gives 128. The clamp absorbs
// values outside 0 to 1.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// A rounded box (filled, or only its edge `ring` pixels wide) with soft edges, in the row's aspect.
DecodedPicture PaintedLooks::RoundedBox(int w, int h, float radius, Color color, float ring) {
    DecodedPicture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The nearest point of the inner box that lies radius inside the edges; d is the
            // distance to it. Width and height must be at least 2 * radius, as std::clamp needs
            // its limits in order.
            const float cx = std::clamp(x + 0.5f, radius, w - radius);
            const float cy = std::clamp(y + 0.5f, radius, h - radius);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            // Cuts out the inside: with radius 10 and ring 3, alpha is 0 at d = 6.5, half at 7 and
            // full from 7.5.
            if (ring > 0) a *= std::clamp(d - (radius - ring) + 0.5f, 0.0f, 1.0f);
            // A faint light from the top.
            const float shade = 1.0f - 0.05f * static_cast<float>(y) / static_cast<float>(h);
            uint8_t* px = &p.rgba[static_cast<size_t>((y * w + x) * 4)];
            px[0] = Byte(color.r * shade);
            px[1] = Byte(color.g * shade);
            px[2] = Byte(color.b * shade);
            px[3] = Byte(a * color.a);
        }
    return p;
}

// A medal: a disc with a lighter rim.
DecodedPicture PaintedLooks::Medal(int size, Color color) {
    DecodedPicture p;
    p.width = p.height = size;
    p.rgba.resize(static_cast<size_t>(size * size * 4));
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float a = std::clamp(r - d, 0.0f, 1.0f);
            const bool rim = d > r * 0.8f;
            // The rim factor can push a channel past 1, as 0.9 * 1.15 = 1.035 does; Byte then caps
            // it at 255.
            const float light = rim ? 1.15f : 1.0f - 0.12f * (y / static_cast<float>(size));
            uint8_t* px = &p.rgba[static_cast<size_t>((y * size + x) * 4)];
            px[0] = Byte(color.r * light);
            px[1] = Byte(color.g * light);
            px[2] = Byte(color.b * light);
            px[3] = Byte(a);
        }
    return p;
}

DecodedPicture PaintedLooks::Tick(int size, Color color) {
    DecodedPicture p;
    p.width = p.height = size;
    p.rgba.assign(static_cast<size_t>(size * size * 4), 0);
    // Two strokes: down to the foot at (0.40, 0.72), then up to the top right.
    const float ax = 0.18f * size, ay = 0.50f * size, bx = 0.40f * size, by = 0.72f * size, cx = 0.82f * size,
                cy = 0.28f * size, half = 0.075f * size;
    auto distance = [](float px, float py, float x0, float y0, float x1, float y1) {
        const float dx = x1 - x0, dy = y1 - y0;
        // Projects the point onto the segment; clamping t to its ends gives the strokes round
        // caps.
        const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = std::min(distance(px, py, ax, ay, bx, by), distance(px, py, bx, by, cx, cy));
            uint8_t* out = &p.rgba[static_cast<size_t>((y * size + x) * 4)];
            // The colour is written even where alpha is 0.
            out[0] = Byte(color.r);
            out[1] = Byte(color.g);
            out[2] = Byte(color.b);
            // At size 96 half is 7.2, so a stroke is about 14 pixels wide.
            out[3] = Byte(std::clamp(half - d + 0.5f, 0.0f, 1.0f) * color.a);
        }
    return p;
}

void PaintedLooks::Install(World& world) {
    auto& pictures = world.Service<RuntimePictures>();
    // A picture already stored under TICK is kept, so repeated calls change nothing.
    if (pictures.Find(TICK)) return;
    pictures.Add(TICK, Tick(96, Color::white()));
}

}  // namespace Vantu::Keyfall
