#pragma once
// A small software painter for the game's looks: shapes given as signed distance functions, filled
// with flat colours or gradients and antialiased by their distance. Textures are made once per look.
#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Canvas {
public:
    // Signed distance in pixels from a point to a shape's edge: negative inside.
    using Shape = std::function<float(float x, float y)>;
    using Paint = std::function<Color(float x, float y)>;

    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, Color color);
    // A band `width` pixels wide centred on the shape's edge.
    void Stroke(const Shape& shape, float width, Color color);
    // A soft glow outside the shape, fading over `radius` pixels.
    void Glow(const Shape& shape, float radius, Color color);
    // Draws a surface (text) centred at (cx, cy) with the given tint.
    void Blit(SDL_Surface* surface, float cx, float cy);

    // A new ARGB surface (the caller frees it).
    SDL_Surface* ToSurface() const;
    Color At(int x, int y) const;

    // Shapes. Coordinates in pixels, y down.
    static Shape RoundRect(float x, float y, float w, float h, float radius);
    static Shape Circle(float cx, float cy, float r);
    static Shape Polygon(std::vector<Vector2> points);
    static Shape Star(float cx, float cy, float outer, float inner, int points = 5);
    static Shape Segment(Vector2 a, Vector2 b, float halfWidth);
    static Shape Union(Shape a, Shape b);
    static Shape Subtract(Shape a, Shape b);
    // Paints.
    static Paint Vertical(float y0, Color top, float y1, Color bottom);
    static Paint Radial(float cx, float cy, float r, Color inner, Color outer);

private:
    void Blend(int x, int y, Color c, float coverage);
    int width_, height_;
    std::vector<Color> pixels_;
};

}  // namespace Platform
