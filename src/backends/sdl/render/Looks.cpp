/*
 * Paints a picture for a look name at the moment it is asked for. Looks::Paint offers the name to
 * UiLooks, then to the score glyphs, then swaps an alias for its target and searches the recipe
 * table; a recipe gives the canvas size in texels, the stretch data and the function that paints.
 * The painters work from the back to the front, so the order of their Fill, Stroke and Glow calls
 * decides what covers what. The icon painters measure mostly in fractions of the canvas. The only
 * lasting state is two constant tables built at first use; the finished surface goes to the
 * caller.
 */
#include "backends/sdl/render/Looks.h"

#include <cmath>
#include <functional>
#include <map>

#include "backends/sdl/render/Canvas.h"
#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/Palette.h"
#include "backends/sdl/render/UiLooks.h"

namespace Platform {
namespace {

namespace P = Palette;

// A tile is 272 × 480 world units: 136 × 240 texels at two units each.
constexpr int kTileW = 136, kTileH = 240, kRadius = 14, kSlice = 18;
// Used with a texelWorld of 1, so an icon covers 192 world units at its natural size.
constexpr int kIcon = 192;

// Blends all four channels, alpha included: t = 0 gives `a`, t = 1 gives `b`, and Mix(P::GOLD,
// P::WHITE, 0.35f) goes 35% of the way to white.
Color Mix(Color a, Color b, float t) {
    return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t),
            Mathf::Lerp(a.a, b.a, t)};
}

// The rounded ink tile: a little light at the top, deep at the bottom, a hairline of light inside.
void InkTile(Canvas& c, Color top = P::INK_TOP, Color bottom = P::INK_BOTTOM) {
    float w = c.width(), h = c.height();
    // The corner arc ends at x = 3 + 14 = 17 and y = 2 + 14 = 16, inside the 18 texels of kSlice,
    // so nine-slice stretching leaves it round. A larger radius or inset needs a larger slice.
    auto body = Canvas::RoundRect(3, 2, w - 6, h - 4, kRadius);
    c.Fill(body, Canvas::Vertical(0, top, h, bottom));
    // Inset 1.5 texels from the body with a radius 1.5 smaller, so both curves share their centres
    // and the hairline keeps an even distance round the corners.
    c.Stroke(Canvas::RoundRect(4.5f, 3.5f, w - 9, h - 7, kRadius - 1.5f), 1.2f, P::WHITE.WithAlpha(0.09f));
    // The light lies at y = 5 to 8, within the top slice, so it does not thicken when the tile is
    // stretched in height.
    c.Fill(Canvas::RoundRect(10, 5, w - 20, 3, 1.5f), P::WHITE.WithAlpha(0.10f));
}

// Draws a word in the bold face by tinting white text. The RGB channels of `color` must lie in 0
// to 1; its alpha is not applied.
void Text(Canvas& c, FontBook& fonts, std::string_view text, int size, float cx, float cy, Color color,
          int outline = 0) {
    SDL_Surface* s = fonts.RenderText(text, "Bold", size, outline);
    // Without a text surface the look is still painted, only without its word.
    if (!s) return;
    // The colour mod multiplies each pixel, so white letters take on `color` while a dark outline
    // stays dark. The casts cut off the fraction: 0.5 becomes 127.
    SDL_SetSurfaceColorMod(s, static_cast<Uint8>(color.r * 255), static_cast<Uint8>(color.g * 255),
                           static_cast<Uint8>(color.b * 255));
    SDL_Surface* tinted = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(tinted, nullptr, 0);
    // Copies the pixels with their alpha instead of blending them. Blended onto the empty surface,
    // a half transparent white edge pixel would turn mid-grey and keep its half alpha, which
    // leaves a dark fringe round the letters.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(s, nullptr, tinted, nullptr);
    c.Blit(tinted, cx, cy);
    // Both surfaces belong to this function and end here, so the canvas has to be done with the
    // pixels when Blit returns.
    SDL_FreeSurface(tinted);
    SDL_FreeSurface(s);
}

// Corners run clockwise from the upper left, with y growing downwards. The gem is exactly `w` wide
// but only 0.95 `h` high: from 0.45 `h` above the centre to 0.5 `h` below it.
std::vector<Vector2> Diamond(float cx, float cy, float w, float h) {
    // A cut gem: flat table on top, point at the bottom.
    return {{cx - w * 0.30f, cy - h * 0.45f},
            {cx + w * 0.30f, cy - h * 0.45f},
            {cx + w * 0.5f, cy - h * 0.12f},
            {cx, cy + h * 0.5f},
            {cx - w * 0.5f, cy - h * 0.12f}};
}

// The one diamond of the game. `glow` only where the gem has room round it (the board's tile): an
// icon's glow would be cut square by the icon's own edges.
void Gem(Canvas& c, float cx, float cy, float w, float h, bool glow = false) {
    // The glow goes down first so that the gem covers its inner part.
    if (glow) c.Glow(Canvas::Polygon(Diamond(cx, cy, w, h)), w * 0.35f, P::CYAN.WithAlpha(0.55f));
    c.Fill(Canvas::Polygon(Diamond(cx, cy, w, h)),
           Canvas::Vertical(cy - h / 2, P::GEM_LIGHT, cy + h / 2, P::GEM_DEEP));
    // Facets: the table and two lit faces.
    c.Fill(Canvas::Polygon({{cx - w * 0.30f, cy - h * 0.45f},
                            {cx + w * 0.30f, cy - h * 0.45f},
                            {cx + w * 0.18f, cy - h * 0.12f},
                            {cx - w * 0.18f, cy - h * 0.12f}}),
           P::WHITE.WithAlpha(0.45f));
    // The face on the left shares its corners with the table and the outline, so no gap opens
    // between them. Changing the fractions in Diamond means changing them here too.
    c.Fill(Canvas::Polygon(
               {{cx - w * 0.18f, cy - h * 0.12f}, {cx, cy + h * 0.5f}, {cx - w * 0.5f, cy - h * 0.12f}}),
           P::WHITE.WithAlpha(0.18f));
    // Drawn last, the outline covers the edges of the facets; its width follows the gem, about 2.3
    // texels for one 76 wide.
    c.Stroke(Canvas::Polygon(Diamond(cx, cy, w, h)), w * 0.03f, P::WHITE.WithAlpha(0.7f));
}

// Seven corners from the lower left, over three peaks, to the lower right. The middle peak rises
// 0.40 `s`, the outer ones 0.28 `s`, and the outer tips lie 1.04 `s` apart.
std::vector<Vector2> CrownShape(float cx, float cy, float s) {
    return {{cx - s * 0.48f, cy + s * 0.30f}, {cx - s * 0.52f, cy - s * 0.28f},
            {cx - s * 0.22f, cy - s * 0.02f}, {cx, cy - s * 0.40f},
            {cx + s * 0.22f, cy - s * 0.02f}, {cx + s * 0.52f, cy - s * 0.28f},
            {cx + s * 0.48f, cy + s * 0.30f}};
}

void Crown(Canvas& c, bool earned) {
    // Drawn a little inside the canvas so that the glow fades out before the edges.
    float u = c.width() / 96.0f;
    // `u` is a 96th of the width, 2 texels on a 192 icon, and scales the line widths. The crown
    // reaches 0.40 `s` up but only 0.30 `s` down, so the shift of 4 * `u` centres it: at 192, `s`
    // is 157.4, the centre is y = 104 and the crown spans about 41 to 151.
    float cx = c.width() / 2.0f, cy = c.height() / 2.0f + 4 * u, s = c.width() * 0.82f;
    auto crown = Canvas::Polygon(CrownShape(cx, cy, s));
    // The empty crown uses the same outline as the earned one, so the two line up when one
    // replaces the other.
    if (!earned) {
        // Slate, so that it reads on the pale board and on dark panels alike.
        c.Fill(crown, P::SLATE.WithAlpha(0.35f));
        c.Stroke(crown, 3 * u, P::SLATE.WithAlpha(0.9f));
        return;
    }
    // The crowns' silver-violet (the stars are gold): the same crown wherever one is shown.
    c.Glow(crown, 6 * u, P::CROWN.WithAlpha(0.5f));
    c.Fill(crown,
           Canvas::Vertical(cy - s * 0.4f, Mix(P::CROWN, P::WHITE, 0.35f), cy + s * 0.3f, P::CROWN_DEEP));
    // The band runs from 0.22 `s` to 0.34 `s` below the centre, a little past the base at 0.30
    // `s`, and so hides the crown's straight lower edge.
    c.Fill(Canvas::RoundRect(cx - s * 0.48f, cy + s * 0.22f, s * 0.96f, s * 0.12f, 3 * u), P::CROWN_DEEP);
    // A ball sits on each peak, its centre 0.02 `s` above the tip. Comparing `dx` with 0 is exact
    // because the list holds that very literal.
    for (float dx : {-0.52f, 0.0f, 0.52f})
        c.Fill(Canvas::Circle(cx + dx * s, cy - (dx == 0 ? 0.42f : 0.30f) * s, s * 0.06f), P::WHITE);
    c.Stroke(crown, 1.5f * u, P::WHITE.WithAlpha(0.6f));
}

void StarLook(Canvas& c, bool earned) {
    // On a 192 icon the outer radius is 88.3 and the centre y = 101.8, so the star stays at least
    // 7 texels inside the canvas. Both states share this shape and so line up.
    float cx = c.width() / 2.0f, cy = c.height() / 2.0f + c.height() * 0.03f, r = c.width() * 0.46f;
    auto star = Canvas::Star(cx, cy, r, r * 0.48f);
    float u = c.width() / 96.0f;
    if (!earned) {
        c.Fill(star, P::SLATE.WithAlpha(0.35f));
        c.Stroke(star, 3 * u, P::SLATE.WithAlpha(0.9f));
        return;
    }
    // Glow, body, highlight and outline follow in this order; the highlight is a smaller star
    // moved up and to the left, as if lit from there.
    c.Glow(star, r * 0.25f, P::GOLD.WithAlpha(0.6f));
    c.Fill(star, Canvas::Vertical(cy - r, Mix(P::GOLD, P::WHITE, 0.35f), cy + r, P::GOLD_DEEP));
    c.Fill(Canvas::Star(cx - r * 0.08f, cy - r * 0.1f, r * 0.45f, r * 0.2f), P::WHITE.WithAlpha(0.25f));
    c.Stroke(star, 1.5f * u, Color::FromRGB(0xb35a00).WithAlpha(0.7f));
}

// Two beamed notes: what is coming to the song list.
void MusicNote(Canvas& c, Color color) {
    float w = c.width(), h = c.height();
    // The parts are joined into one shape and filled once, so a translucent `color` would not show
    // darker patches where they overlap.
    auto notes = Canvas::Union(Canvas::Circle(w * 0.30f, h * 0.72f, w * 0.13f),
                               Canvas::Circle(w * 0.70f, h * 0.64f, w * 0.13f));
    // Each stem's right edge meets the right edge of its head (0.37 + 0.06 = 0.30 + 0.13) and its
    // foot ends at the head's centre (0.20 + 0.52 = 0.72). The second note keeps the same sums,
    // 0.08 `h` higher.
    notes = Canvas::Union(notes, Canvas::RoundRect(w * 0.37f, h * 0.20f, w * 0.06f, h * 0.52f, w * 0.02f));
    notes = Canvas::Union(notes, Canvas::RoundRect(w * 0.77f, h * 0.12f, w * 0.06f, h * 0.52f, w * 0.02f));
    // The beam spans from the left edge of the first stem to the right edge of the second and
    // climbs the same 0.08 `h` as the heads.
    notes = Canvas::Union(notes, Canvas::Polygon({{w * 0.37f, h * 0.20f},
                                                  {w * 0.83f, h * 0.12f},
                                                  {w * 0.83f, h * 0.26f},
                                                  {w * 0.37f, h * 0.34f}}));
    c.Fill(notes, color);
}

// A sheet with its lines: the notices.
void Notice(Canvas& c) {
    float w = c.width(), h = c.height();
    auto sheet = Canvas::RoundRect(w * 0.22f, h * 0.12f, w * 0.56f, h * 0.76f, w * 0.06f);
    c.Fill(sheet, Canvas::Vertical(h * 0.12f, P::WHITE, h * 0.88f, Color::FromRGB(0xdfe6f5)));
    c.Stroke(sheet, w * 0.025f, P::START_BOTTOM);
    // The lines start at 0.28, 0.41, 0.54 and 0.67 of the height; the last is shorter, like the
    // end of a paragraph.
    for (int i = 0; i < 4; ++i)
        c.Fill(Canvas::RoundRect(w * 0.32f, h * (0.28f + 0.13f * i), w * (i == 3 ? 0.22f : 0.36f), h * 0.05f,
                                 h * 0.025f),
               P::START_BOTTOM.WithAlpha(0.75f));
}

// A house: a pitched roof over a body with a door, in ink (the home buttons).
void House(Canvas& c) {
    float w = c.width(), h = c.height();
    const Color ink = Color::FromRGB(0x1b1e2b);
    // The roof is a bent band, open underneath. The upper corners of the body, at 0.24 and 0.42,
    // fall inside that band, which joins walls and roof and leaves a gap under the ridge.
    auto roof = Canvas::Polygon({{w * 0.50f, h * 0.12f},
                                 {w * 0.92f, h * 0.50f},
                                 {w * 0.82f, h * 0.50f},
                                 {w * 0.50f, h * 0.24f},
                                 {w * 0.18f, h * 0.50f},
                                 {w * 0.08f, h * 0.50f}});
    // The door reaches down to 0.90, past the body's end at 0.86, so it cuts right through the
    // bottom edge and its lower round corners never show.
    auto body = Canvas::Subtract(Canvas::RoundRect(w * 0.24f, h * 0.42f, w * 0.52f, h * 0.44f, w * 0.04f),
                                 Canvas::RoundRect(w * 0.43f, h * 0.60f, w * 0.14f, h * 0.30f, w * 0.03f));
    c.Fill(Canvas::Union(roof, body), ink);
}

// A cup on a stem: the ranking's icon.
void Trophy(Canvas& c) {
    float w = c.width(), h = c.height();
    auto cup = Canvas::Union(Canvas::RoundRect(w * 0.26f, h * 0.14f, w * 0.48f, h * 0.16f, w * 0.02f),
                             Canvas::Circle(w * 0.5f, h * 0.30f, w * 0.24f));
    // On a square canvas the bowl ends at 0.30 + 0.24 = 0.54, just where this cut begins; it trims
    // the bowl only on a canvas wider than it is high.
    cup = Canvas::Subtract(cup, Canvas::RoundRect(0, h * 0.54f, w, h, 0));
    // Two rings, 0.055 `w` thick, centred on the sides of the cup. The cup is filled after them
    // and hides their inner halves, which leaves handles.
    auto handles = Canvas::Subtract(Canvas::Union(Canvas::Circle(w * 0.26f, h * 0.30f, w * 0.12f),
                                                  Canvas::Circle(w * 0.74f, h * 0.30f, w * 0.12f)),
                                    Canvas::Union(Canvas::Circle(w * 0.26f, h * 0.30f, w * 0.065f),
                                                  Canvas::Circle(w * 0.74f, h * 0.30f, w * 0.065f)));
    // One gradient over the whole height serves both cup and foot, so they shade as one piece of
    // metal.
    auto gold = Canvas::Vertical(h * 0.1f, Mix(P::GOLD, P::WHITE, 0.3f), h * 0.9f, P::GOLD_DEEP);
    c.Fill(handles, P::GOLD_DEEP);
    c.Fill(cup, gold);
    // The stem overlaps the bowl above (0.52 against 0.54) and the foot below (0.72 against 0.70),
    // so no seam opens.
    c.Fill(Canvas::RoundRect(w * 0.44f, h * 0.52f, w * 0.12f, h * 0.20f, w * 0.02f), P::GOLD_DEEP);
    c.Fill(Canvas::RoundRect(w * 0.28f, h * 0.70f, w * 0.44f, h * 0.14f, w * 0.04f), gold);
    c.Fill(Canvas::Star(w * 0.5f, h * 0.32f, w * 0.10f, w * 0.045f), P::WHITE.WithAlpha(0.85f));
}

void GradeRibbon(Canvas& c, FontBook& fonts, Color color, std::string_view word) {
    float w = c.width(), h = c.height();
    // A radius of half the height makes the ends half circles: on a 256 × 80 canvas the pill is
    // 244 × 64 with a radius of 32.
    auto pill = Canvas::RoundRect(6, 8, w - 12, h - 16, (h - 16) / 2);
    c.Glow(pill, 8, color.WithAlpha(0.5f));
    c.Fill(pill, Canvas::Vertical(8, Mix(color, P::WHITE, 0.3f), h - 8, color));
    c.Stroke(pill, 2, P::WHITE.WithAlpha(0.8f));
    // The size is cut to a whole number: 80 * 0.46 = 36.8 gives 36. The ribbons without a word
    // pass an empty string here.
    Text(c, fonts, word, static_cast<int>(h * 0.46f), w / 2, h / 2, P::WHITE, 2);
}

void GiftBox(Canvas& c) {
    float w = c.width(), h = c.height();
    c.Glow(Canvas::RoundRect(w * 0.14f, h * 0.34f, w * 0.72f, h * 0.56f, 8), 10, P::GIFT.WithAlpha(0.5f));
    c.Fill(Canvas::RoundRect(w * 0.16f, h * 0.40f, w * 0.68f, h * 0.50f, 7),
           Canvas::Vertical(h * 0.4f, P::GIFT, h * 0.9f, Color::FromRGB(0xc8234f)));
    // The lid is wider than the box and overlaps its top (0.46 against 0.40), so it must be filled
    // after the box; the gold ribbon then crosses both.
    c.Fill(Canvas::RoundRect(w * 0.10f, h * 0.30f, w * 0.80f, h * 0.16f, 5),
           Canvas::Vertical(h * 0.3f, Color::FromRGB(0xff7aa0), h * 0.46f, P::GIFT));
    c.Fill(Canvas::RoundRect(w * 0.44f, h * 0.30f, w * 0.12f, h * 0.60f, 2), P::GOLD);
    // The bow: two loops and a knot.
    c.Fill(Canvas::Circle(w * 0.36f, h * 0.22f, w * 0.11f), P::GOLD);
    c.Fill(Canvas::Circle(w * 0.64f, h * 0.22f, w * 0.11f), P::GOLD);
    // A darker disc on the same centre turns each gold disc into a loop.
    c.Fill(Canvas::Circle(w * 0.36f, h * 0.22f, w * 0.05f), P::GOLD_DEEP);
    c.Fill(Canvas::Circle(w * 0.64f, h * 0.22f, w * 0.05f), P::GOLD_DEEP);
    // The knot spans 0.43 to 0.57 and the loops end at 0.47 and begin at 0.53, so it joins both to
    // the ribbon.
    c.Fill(Canvas::Circle(w * 0.5f, h * 0.28f, w * 0.07f), P::GOLD_DEEP);
}

void Heart(Canvas& c) {
    float w = c.width(), h = c.height();
    // The two lobes overlap in the middle (0.53 against 0.47) and the triangle starts at 0.45,
    // above their lowest point, so the union has no hole.
    auto heart = Canvas::Union(
        Canvas::Union(Canvas::Circle(w * 0.33f, h * 0.38f, w * 0.2f),
                      Canvas::Circle(w * 0.67f, h * 0.38f, w * 0.2f)),
        Canvas::Polygon({{w * 0.14f, h * 0.45f}, {w * 0.86f, h * 0.45f}, {w * 0.5f, h * 0.86f}}));
    c.Fill(heart, Canvas::Vertical(h * 0.2f, Color::FromRGB(0xff7a8a), h * 0.86f, P::RED_BOTTOM));
    c.Fill(Canvas::Circle(w * 0.32f, h * 0.33f, w * 0.07f), P::WHITE.WithAlpha(0.5f));
}

// How to paint one look. Width, height and slice are in texels; the natural size in the world is
// width * texelWorld, so a tile covers 136 * 2 = 272 units. An entry that leaves out texelWorld
// gets 2.
struct Recipe {
    int width, height, slice;
    std::function<void(Canvas&, FontBook&)> paint;
    float texelWorld = 2;
};

// The board's pale backgrounds, one for each step of a run: the same pale board, its colour moving
// calmly from the cool blue of the start through gold (the stars), mint, the crowns' silver-violet and
// a soft dawn rose. Pale enough that the ink tiles and the score read the same on each.
void BoardBackground(Canvas& c, int step) {
    // `step` is used as an index without a check and must be 0 to 4, as the five recipes pass it.
    // A further step needs a tint here and a recipe of its own.
    static constexpr Color kTints[5] = {P::BOARD_BOTTOM, Color::FromRGB(0xf1e2bf), Color::FromRGB(0xcfeadf),
                                        Color::FromRGB(0xdfcff3), Color::FromRGB(0xf2d9de)};
    const Color bottom = kTints[step];
    // The first step has its own top colour in the palette; the others derive theirs, 78% of the
    // way from the tint to white.
    const Color top = step == 0 ? P::BOARD_TOP : Mix(bottom, P::WHITE, 0.78f);
    // The rectangle reaches 2 texels past each side, so its edge falls outside the canvas and the
    // border texels are fully covered.
    c.Fill(Canvas::RoundRect(-2, -2, c.width() + 4, c.height() + 4, 0),
           Canvas::Vertical(0, top, c.height(), bottom));
}

// Looks that are flat or a gentle gradient: filtering them costs time and shows nothing.
bool Flat(std::string_view name) {
    // Paint passes the name after aliases are resolved, and the prefix covers all five
    // backgrounds. A look not listed here is filtered when scaled.
    return name == "white" || name.starts_with("board_background") || name == "column_line" ||
           name == "timing_line";
}

const std::map<std::string, Recipe, std::less<>>& Recipes() {
    // Built once, at the first call, and never changed, so references into it stay valid.
    // std::less<> lets a string_view be looked up without making a string.
    static const std::map<std::string, Recipe, std::less<>> recipes = {
        {"white",
         {4, 4, 0, [](Canvas& c, FontBook&) { c.Fill(Canvas::RoundRect(-2, -2, 8, 8, 0), P::WHITE); }}},
        {"board_background", {64, 256, 0, [](Canvas& c, FontBook&) { BoardBackground(c, 0); }}},
        {"board_background_1", {64, 256, 0, [](Canvas& c, FontBook&) { BoardBackground(c, 1); }}},
        {"board_background_2", {64, 256, 0, [](Canvas& c, FontBook&) { BoardBackground(c, 2); }}},
        {"board_background_3", {64, 256, 0, [](Canvas& c, FontBook&) { BoardBackground(c, 3); }}},
        {"board_background_4", {64, 256, 0, [](Canvas& c, FontBook&) { BoardBackground(c, 4); }}},
        {"column_line",
         {4, 4, 0, [](Canvas& c, FontBook&) { c.Fill(Canvas::RoundRect(-2, -2, 8, 8, 0), P::COLUMN_LINE); }}},
        {"tile_black", {kTileW, kTileH, kSlice, [](Canvas& c, FontBook&) { InkTile(c); }}},
        {"tile_long_body",
         {kTileW, kTileH, kSlice,
          [](Canvas& c, FontBook&) {
              // The guide starts and ends kSlice texels from the ends (y = 18 to 222), so it lies
              // in the part that stretches and grows with the tile.
              InkTile(c, Color::FromRGB(0x23263a), Color::FromRGB(0x10111b));
              // A guide down the middle shows where the held finger travels.
              c.Fill(Canvas::RoundRect(kTileW / 2.0f - 2, kSlice, 4, kTileH - 2 * kSlice, 2), P::INK_EDGE);
          }}},
        {"tile_long_head",
         {kTileW, 48, 0,
          [](Canvas& c, FontBook&) {
              // The cap has 10 texels free above and below (10 + 28 + 10 = 48), as much as the
              // glow's radius.
              auto cap = Canvas::RoundRect(8, 10, kTileW - 16, 28, 14);
              c.Glow(cap, 10, P::CYAN.WithAlpha(0.7f));
              c.Fill(cap, Canvas::Vertical(10, P::WHITE, 38, P::CYAN));
          }}},
        {"tile_long_head_full",
         {kTileW, 48, 0,
          [](Canvas& c, FontBook&) {
              // The same cap as in tile_long_head, in gold and with a stronger glow, so exchanging
              // the two moves nothing.
              auto cap = Canvas::RoundRect(8, 10, kTileW - 16, 28, 14);
              c.Glow(cap, 10, P::GOLD.WithAlpha(0.8f));
              c.Fill(cap, Canvas::Vertical(10, P::WHITE, 38, P::GOLD));
          }}},
        {"tile_long_tail",
         {kTileW, kTileH, kSlice,
          [](Canvas& c, FontBook&) {
              // Inset 6 with a radius of 11, so the corner ends at x = 17, still inside the slice
              // of 18.
              c.Fill(Canvas::RoundRect(6, 2, kTileW - 12, kTileH - 4, kRadius - 3),
                     Canvas::Vertical(0, P::CYAN, kTileH, P::BLUE));
              c.Fill(Canvas::RoundRect(kTileW / 2.0f - 3, kSlice, 6, kTileH - 2 * kSlice, 3),
                     P::WHITE.WithAlpha(0.45f));
          }}},
        {"tile_start",
         {kTileW, kTileH, 0,
          [](Canvas& c, FontBook&) {
              InkTile(c, P::START_TOP, P::START_BOTTOM);
              // The words come from the scene's own text object; the tile only shines.
              c.Fill(Canvas::Circle(kTileW / 2.0f, kTileH / 2.0f, 58),
                     Canvas::Radial(kTileW / 2.0f, kTileH / 2.0f, 58, P::WHITE.WithAlpha(0.22f),
                                    P::WHITE.WithAlpha(0)));
          }}},
        {"tile_start_loading",
         {kTileW, kTileH, 0,
          [](Canvas& c, FontBook&) {
              InkTile(c, P::START_TOP, P::START_BOTTOM);
              // Eight dots fading round a circle: the renderer turns it while loading.
              for (int i = 0; i < 8; ++i) {
                  // Steps of 45 degrees, clockwise on screen because y grows downwards: dot 0 is
                  // at the right, dot 2 at the bottom. Alpha climbs from 0.25 at the first dot to
                  // 1 at the last.
                  float a = static_cast<float>(i * M_PI / 4);
                  c.Fill(Canvas::Circle(kTileW / 2.0f + 24 * std::cos(a), kTileH / 2.0f + 24 * std::sin(a),
                                        5.5f),
                         P::WHITE.WithAlpha(0.25f + 0.75f * i / 7.0f));
              }
          }}},
        {"spinner",
         {64, 64, 0,
          [](Canvas& c, FontBook&) {
              for (int i = 0; i < 8; ++i) {
                  // The dots reach 22 + 5 = 27 texels from the centre, within the half width of
                  // 32, so the ring stays whole at any angle.
                  float a = static_cast<float>(i * M_PI / 4);
                  c.Fill(Canvas::Circle(32 + 22 * std::cos(a), 32 + 22 * std::sin(a), 5),
                         P::WHITE.WithAlpha(0.25f + 0.75f * i / 7.0f));
              }
          }}},
        {"tile_diamond",
         {kTileW, kTileH, 0,
          [](Canvas& c, FontBook&) {
              // The frame is painted first and the gem over it. The gem spans x = 30 to 106 and
              // its glow is 0.35 * 76 = 26.6 wide, which leaves about 3 texels to the edge.
              auto frame = Canvas::RoundRect(6, 6, kTileW - 12, kTileH - 12, kRadius);
              c.Fill(frame, P::CYAN.WithAlpha(0.10f));
              c.Stroke(frame, 2, P::CYAN.WithAlpha(0.45f));
              Gem(c, kTileW / 2.0f, kTileH / 2.0f, 76, 64, true);
          }}},
        // The icons are painted at the largest size a screen shows them (a popup's badge, about 190
        // units), so that none is ever magnified.
        {"diamond",
         {kIcon, kIcon, 0,
          [](Canvas& c, FontBook&) { Gem(c, kIcon / 2.0f, kIcon * 0.52f, kIcon * 0.82f, kIcon * 0.70f); },
          1}},
        {"gift", {kIcon, kIcon, 0, [](Canvas& c, FontBook&) { GiftBox(c); }, 1}},
        {"heart", {kIcon, kIcon, 0, [](Canvas& c, FontBook&) { Heart(c); }, 1}},
        {"trophy", {kIcon, kIcon, 0, [](Canvas& c, FontBook&) { Trophy(c); }, 1}},
        {"home", {kIcon, kIcon, 0, [](Canvas& c, FontBook&) { House(c); }, 1}},
        {"music_note", {kIcon, kIcon, 0, [](Canvas& c, FontBook&) { MusicNote(c, P::CYAN); }, 1}},
        {"notice", {kIcon, kIcon, 0, [](Canvas& c, FontBook&) { Notice(c); }, 1}},
        {"wrong_marker",
         {kTileW, kTileH, kSlice,
          [](Canvas& c, FontBook&) {
              // Same body, hairline and slice as InkTile, so the marker covers an ink tile
              // exactly, at any stretched height.
              auto body = Canvas::RoundRect(3, 2, kTileW - 6, kTileH - 4, kRadius);
              c.Fill(body, Canvas::Vertical(0, P::RED_TOP, kTileH, P::RED_BOTTOM));
              c.Stroke(Canvas::RoundRect(4.5f, 3.5f, kTileW - 9, kTileH - 7, kRadius - 1.5f), 1.2f,
                       P::WHITE.WithAlpha(0.25f));
          }}},
        {"touch_glow",
         {128, 128, 0,
          [](Canvas& c, FontBook&) {
              // Alpha falls to 0 at the circle's own radius, so no rim shows.
              c.Fill(Canvas::Circle(64, 64, 62),
                     Canvas::Radial(64, 64, 62, P::WHITE.WithAlpha(0.9f), P::CYAN.WithAlpha(0)));
          }}},
        {"timing_line",
         {8, 8, 0,
          [](Canvas& c, FontBook&) {
              c.Fill(Canvas::RoundRect(-2, -2, 12, 12, 0), P::CYAN.WithAlpha(0.8f));
          }}},
        {"progress_track",
         {200, 20, 9,
          [](Canvas& c, FontBook&) {
              // The round ends reach x = 1 + 8 = 9, the slice, so they keep their shape at any bar
              // length. progress_fill uses the same box and slice and so lies exactly over the
              // track.
              c.Fill(Canvas::RoundRect(1, 2, 198, 16, 8), P::TEXT_DARK.WithAlpha(0.35f));
          },
          1}},
        {"progress_fill",
         {200, 20, 9,
          [](Canvas& c, FontBook&) {
              c.Fill(Canvas::RoundRect(1, 2, 198, 16, 8),
                     Canvas::Vertical(2, Color::FromRGB(0xff7a9a), 18, P::SCORE));
              c.Fill(Canvas::RoundRect(6, 4, 188, 4, 2), P::WHITE.WithAlpha(0.35f));
          },
          1}},
        {"progress_mark_empty",
         {48, 48, 0,
          [](Canvas& c, FontBook&) {
              c.Fill(Canvas::Circle(24, 24, 20), P::TEXT_DARK.WithAlpha(0.45f));
              c.Stroke(Canvas::Star(24, 25, 13, 6), 2, P::WHITE.WithAlpha(0.7f));
          },
          1}},
        {"progress_mark_full",
         {48, 48, 0,
          [](Canvas& c, FontBook&) {
              // The glow starts from a circle of 18 and is 6 wide, so it ends at 24, the edge of
              // the canvas; the disc of 20 covers its inner part.
              c.Glow(Canvas::Circle(24, 24, 18), 6, P::GOLD.WithAlpha(0.6f));
              c.Fill(Canvas::Circle(24, 24, 20), Canvas::Vertical(4, P::GOLD, 44, P::GOLD_DEEP));
              c.Fill(Canvas::Star(24, 25, 13, 6), P::WHITE);
          },
          1}},
        {"star", {kIcon, kIcon, 0, [](Canvas& c, FontBook&) { StarLook(c, true); }, 1}},
        {"star_empty", {kIcon, kIcon, 0, [](Canvas& c, FontBook&) { StarLook(c, false); }, 1}},
        {"crown", {kIcon, kIcon, 0, [](Canvas& c, FontBook&) { Crown(c, true); }, 1}},
        {"crown_empty", {kIcon, kIcon, 0, [](Canvas& c, FontBook&) { Crown(c, false); }, 1}},
        {"grade_shandar",
         {256, 80, 0, [](Canvas& c, FontBook& f) { GradeRibbon(c, f, P::GRADE_SHANDAR, "SHANDAR!"); }, 1}},
        {"grade_sabash",
         {256, 80, 0, [](Canvas& c, FontBook& f) { GradeRibbon(c, f, P::GRADE_SABASH, "SABASH!"); }, 1}},
        {"grade_ghazab",
         {256, 80, 0, [](Canvas& c, FontBook& f) { GradeRibbon(c, f, P::GRADE_GHAZAB, "GHAZAB!"); }, 1}},
        // The board's grade ribbons carry no word: the board writes the player's own language over them.
        {"grade_ribbon_shandar",
         {256, 80, 0, [](Canvas& c, FontBook& f) { GradeRibbon(c, f, P::GRADE_SHANDAR, ""); }, 1}},
        {"grade_ribbon_sabash",
         {256, 80, 0, [](Canvas& c, FontBook& f) { GradeRibbon(c, f, P::GRADE_SABASH, ""); }, 1}},
        {"grade_ribbon_ghazab",
         {256, 80, 0, [](Canvas& c, FontBook& f) { GradeRibbon(c, f, P::GRADE_GHAZAB, ""); }, 1}},
        {"tile_long_bg",
         {kTileW, kTileH, kSlice,
          [](Canvas& c, FontBook&) { InkTile(c, Color::FromRGB(0x1d2030), Color::FromRGB(0x090a10)); }}},
        {"tile_long_blink",
         {kTileW, kTileH, kSlice,
          [](Canvas& c, FontBook&) {
              auto body = Canvas::RoundRect(3, 2, kTileW - 6, kTileH - 4, kRadius);
              c.Fill(body, P::WHITE.WithAlpha(0.10f));
              c.Stroke(body, 3, P::CYAN.WithAlpha(0.9f));
          }}},
        {"text_start",
         {100, 40, 0, [](Canvas& c, FontBook& f) { Text(c, f, "START", 26, 50, 20, P::WHITE); }}},
        {"progress_vfx",
         {256, 20, 0,
          [](Canvas& c, FontBook&) {
              // The colour is computed for each point: full in the middle, fading to 0 at all four
              // sides, faster in height because `fy` is squared. At (64, 5) both factors are 0.5,
              // so alpha is 0.5 * 0.5 * 0.25 = 0.0625.
              c.Fill(Canvas::RoundRect(0, 0, 256, 20, 10), [](float x, float y) {
                  float fx = 1 - std::fabs(x - 128) / 128, fy = 1 - std::fabs(y - 10) / 10;
                  return P::WHITE.WithAlpha(0.5f * fx * fy * fy);
              });
          },
          1}},
        {"panel",
         {64, 64, 24,
          [](Canvas& c, FontBook&) {
              // The corner ends at 2 + 22 = 24, exactly the slice, so a panel of any size keeps it
              // round; the hairline (3 + 21) ends there too. The button shares this geometry.
              c.Fill(Canvas::RoundRect(2, 2, 60, 60, 22),
                     Canvas::Vertical(0, Color::FromRGB(0x2b2f45), 64, Color::FromRGB(0x171925)));
              c.Stroke(Canvas::RoundRect(3, 3, 58, 58, 21), 1.5f, P::WHITE.WithAlpha(0.12f));
          },
          1}},
        {"button",
         {64, 64, 24,
          [](Canvas& c, FontBook&) {
              c.Fill(Canvas::RoundRect(2, 2, 60, 60, 22),
                     Canvas::Vertical(0, P::START_TOP, 64, P::START_BOTTOM));
              c.Fill(Canvas::RoundRect(10, 5, 44, 3, 1.5f), P::WHITE.WithAlpha(0.25f));
          },
          1}},
    };
    return recipes;
}

// Names the scenes use for looks painted under another name.
const std::map<std::string, std::string, std::less<>>& Aliases() {
    // Paint follows an alias once and before it looks at the recipes. A target must therefore be a
    // recipe's name, not another alias, and an alias named like a recipe would hide that recipe.
    static const std::map<std::string, std::string, std::less<>> aliases = {
        {"loading", "spinner"},     {"star_full", "star"},
        {"crown_full", "crown"},    {"record_star", "star"},
        {"record_crown", "crown"},  {"shandar", "grade_shandar"},
        {"sabash", "grade_sabash"}, {"ghazab", "grade_ghazab"},
        {"bonus", "tile_diamond"},  {"tile_start_text", "text_start"},
    };
    return aliases;
}

// "<c>_score": one character of a long tile's score, white with a dark edge.
bool IsScoreGlyph(std::string_view name) {
    // One byte and the six of "_score", as in "7_score". The size is tested first because substr
    // throws on an empty name; a character of several UTF-8 bytes does not match.
    return name.size() == 7 && name.substr(1) == "_score";
}

LookArt ScoreGlyph(char ch, FontBook& fonts) {
    Canvas c(40, 60);
    // The closing zero ends the text, since the string_view made from this array measures it by
    // that zero.
    char text[2] = {ch, 0};
    Text(c, fonts, text, 44, 20, 30, P::WHITE, 2);
    // No slice and one world unit per texel, so a glyph is 40 × 60 units at its natural size.
    return {c.ToSurface(), 0, 1};
}

}  // namespace

LookArt Looks::Paint(std::string_view name, FontBook& fonts) {
    // A name known to UiLooks wins over a glyph, alias or recipe of the same name here.
    if (UiLooks::Knows(name)) return UiLooks::Paint(name);
    if (IsScoreGlyph(name)) return ScoreGlyph(name[0], fonts);
    // `name` now views a string in the static alias table, so it stays valid for the recipe lookup
    // and for Flat below.
    if (auto a = Aliases().find(name); a != Aliases().end()) name = a->second;
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return {};
    const Recipe& r = it->second;
    // Each call paints on a fresh canvas and keeps no copy here, so a caller that shows a look
    // repeatedly should hold on to the surface.
    Canvas canvas(r.width, r.height);
    r.paint(canvas, fonts);
    return {canvas.ToSurface(), r.slice, r.texelWorld, !Flat(name)};
}

bool Looks::Knows(std::string_view name) {
    // Asks the same four sources as Paint without painting; a new source has to be added to both.
    return IsScoreGlyph(name) || UiLooks::Knows(name) || Aliases().count(name) > 0 ||
           Recipes().count(name) > 0;
}

std::vector<std::string> Looks::Names() {
    // Lists the recipes in the map's sorted order. Aliases, score glyphs and the names of UiLooks
    // are left out, though Knows accepts them.
    std::vector<std::string> names;
    for (auto& [n, r] : Recipes()) names.push_back(n);
    return names;
}

}  // namespace Platform
