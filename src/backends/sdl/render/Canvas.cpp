/*
 * Paints shapes into an array of floating-point colours on the CPU. A Shape gives the distance to
 * an edge and a Paint the colour at a point; Fill and Glow sample them at pixel centres and pass
 * the result to Blend, which lays it over what is there, so later calls cover earlier ones. Stroke
 * is a Fill of a derived shape, Blit reads in an SDL surface, and ToSurface packs the finished
 * picture into a new one.
 */
#include "backends/sdl/render/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Color::clear()) {}

// Lays `c` over the pixel with straight alpha, hence the division by the combined alpha. White at
// coverage 0.5 over a pixel of alpha 0 gives 0.5 / 0.5 = 1 per channel, so a soft rim stays white
// instead of greying. Callers must keep x and y inside the canvas.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    Color& d = pixels_[static_cast<size_t>(y) * width_ + x];
    float a = c.a * coverage;
    float out = a + d.a * (1 - a);
    // Nothing over nothing: leaving here avoids a division by zero.
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // The edge is spread over one pixel: distance -0.5 or less covers fully, 0 covers
            // half, 0.5 or more not at all.
            float coverage = Mathf::Clamp01(0.5f - shape(px, py));
            if (coverage > 0) Blend(x, y, paint(px, py), coverage);
        }
}

void Canvas::Fill(const Shape& shape, Color color) {
    Fill(shape, [color](float, float) { return color; });
}

void Canvas::Stroke(const Shape& shape, float width, Color color) {
    Fill([&](float x, float y) { return std::fabs(shape(x, y)) - width / 2; }, color);
}

void Canvas::Glow(const Shape& shape, float radius, Color color) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float d = shape(x + 0.5f, y + 0.5f);
            if (d <= 0 || d >= radius) continue;
            // Squaring makes the light fall quickly near the edge: halfway out t is 0.5 and
            // coverage 0.25.
            float t = 1 - d / radius;
            Blend(x, y, color, t * t);
        }
}

void Canvas::Blit(SDL_Surface* surface, float cx, float cy) {
    if (!surface) return;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    int x0 = static_cast<int>(std::lround(cx - s->w / 2.0f)),
        y0 = static_cast<int>(std::lround(cy - s->h / 2.0f));
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            // The pitch is in bytes and may include padding, so rows are stepped by it and not by
            // the width.
            uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
            Color c{((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f, 1};
            float a = ((p >> 24) & 0xff) / 255.0f;
            if (a > 0) Blend(tx, ty, c, a);
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

SDL_Surface* Canvas::ToSurface() const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width_; ++x) {
            const Color& c = pixels_[static_cast<size_t>(y) * width_ + x];
            auto q = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255)); };
            row[x] = q(c.a) << 24 | q(c.r) << 16 | q(c.g) << 8 | q(c.b);
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

Color Canvas::At(int x, int y) const {
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Canvas::Shape Canvas::RoundRect(float x, float y, float w, float h, float radius) {
    // The distance is taken to a box shrunk by the radius, then the radius is subtracted. A 20 x
    // 10 box with radius 2 has hw 8 and hh 3; at its centre qx is -8 and qy is -3, giving -3 - 2 =
    // -5.
    float cx = x + w / 2, cy = y + h / 2, hw = w / 2 - radius, hh = h / 2 - radius;
    return [=](float px, float py) {
        float qx = std::fabs(px - cx) - hw, qy = std::fabs(py - cy) - hh;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Canvas::Shape Canvas::Circle(float cx, float cy, float r) {
    return [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; };
}

Canvas::Shape Canvas::Polygon(std::vector<Vector2> pts) {
    return [pts = std::move(pts)](float px, float py) {
        float best = 1e9f;
        bool inside = false;
        // Starting j at the last point includes the closing edge. Neighbouring points must differ,
        // since the projection divides by the squared edge length.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Vector2 a = pts[j], b = pts[i];
            float ex = b.x - a.x, ey = b.y - a.y, wx = px - a.x, wy = py - a.y;
            float t = Mathf::Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            float dx = wx - ex * t, dy = wy - ey * t;
            best = std::min(best, dx * dx + dy * dy);
            // Even-odd test: each edge crossed to the right of the point flips the flag. The ends
            // lie on opposite sides of py, so ey is not zero here.
            if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) * ex / ey) inside = !inside;
        }
        float d = std::sqrt(best);
        return inside ? -d : d;
    };
}

Canvas::Shape Canvas::Star(float cx, float cy, float outer, float inner, int points) {
    std::vector<Vector2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : outer;
        // With y down, -pi/2 puts the first tip straight up.
        float a = static_cast<float>(-M_PI / 2 + i * M_PI / points);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(std::move(pts));
}

Canvas::Shape Canvas::Segment(Vector2 a, Vector2 b, float halfWidth) {
    return [=](float px, float py) {
        float ex = b.x - a.x, ey = b.y - a.y, wx = px - a.x, wy = py - a.y;
        // Clamping t to the ends gives the segment round caps.
        float t = Mathf::Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        return std::hypot(wx - ex * t, wy - ey * t) - halfWidth;
    };
}

Canvas::Shape Canvas::Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Canvas::Shape Canvas::Subtract(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Canvas::Paint Canvas::Vertical(float y0, Color top, float y1, Color bottom) {
    return [=](float, float y) {
        // y0 and y1 must differ; beyond them the end colours carry on.
        float t = Mathf::Clamp01((y - y0) / (y1 - y0));
        return Color{Mathf::Lerp(top.r, bottom.r, t), Mathf::Lerp(top.g, bottom.g, t),
                     Mathf::Lerp(top.b, bottom.b, t), Mathf::Lerp(top.a, bottom.a, t)};
    };
}

Canvas::Paint Canvas::Radial(float cx, float cy, float r, Color inner, Color outer) {
    return [=](float x, float y) {
        float t = Mathf::Clamp01(std::hypot(x - cx, y - cy) / r);
        return Color{Mathf::Lerp(inner.r, outer.r, t), Mathf::Lerp(inner.g, outer.g, t),
                     Mathf::Lerp(inner.b, outer.b, t), Mathf::Lerp(inner.a, outer.a, t)};
    };
}

}  // namespace Platform
