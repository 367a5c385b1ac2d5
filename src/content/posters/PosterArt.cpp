/*
 * Paints a square poster from a song's texts, so that the same storeID and title give the same
 * colours and pattern. Hashes of the two seed a small generator; PaletteOf takes the colours from
 * it, MotifOf picks the pattern, and Draw layers gradient, pattern, dark band and lettering in
 * that order. Colours stay fractions from 0 to 1 until Draw turns them into bytes. The lettering
 * comes from a rasterizer the caller passes in, which also measures the lines for WrapTitle.
 */
#include "content/posters/PosterArt.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Vantu::Keyfall {

namespace {

using Rgb = PosterArt::Rgb;

// A small generator of our own, so that the pictures never depend on a library's random sequence.
struct Dice {
    // Must not start at 0, which these shifts would keep at 0 for good; the callers set the lowest
    // bit of their seed for that reason.
    uint32_t state;
    // Gives a value from 0 up to but not including 1, so int(Next() * 4) is 0 to 3. Each call
    // moves the state on, so adding or reordering draws changes the existing posters.
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / double(0x1000000);
    }
};

Rgb FromHue(double hue, double saturation, double value) {
    // The remainder lets callers pass hues beyond 1, as PaletteOf does. Times six, the whole part
    // names the sector and the rest the place in it: hue 0.5 with full saturation and value gives
    // sector 3 and (0, 1, 1), cyan.
    hue = std::fmod(hue, 1.0) * 6;
    const int i = int(hue);
    const double f = hue - i, p = value * (1 - saturation), q = value * (1 - saturation * f),
                 t = value * (1 - saturation * (1 - f));
    switch (i % 6) {
        case 0:
            return {value, t, p};
        case 1:
            return {q, value, p};
        case 2:
            return {p, value, t};
        case 3:
            return {p, q, value};
        case 4:
            return {t, p, value};
        default:
            return {value, p, q};
    }
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Canvas {
    int n;
    std::vector<Rgb> px;
    explicit Canvas(int size) : n(size), px(size_t(size) * size) {}
    Rgb& At(int x, int y) { return px[size_t(y) * n + x]; }
};

void DrawColumns(Canvas& c, const PosterArt::Palette& p, Dice& dice) {
    struct Tile {
        int column;
        double y0, y1;
    };
    // The tiles are settled before any pixel is visited, so the dice fall the same way for every
    // picture size.
    std::vector<Tile> tiles;
    for (int column = 0; column < 4; ++column) {
        double y = dice.Next() * 0.3;
        while (y < 1.0) {
            const double length = 0.12 + dice.Next() * 0.22;
            if (dice.Next() < 0.55) tiles.push_back({column, y, std::min(1.0, y + length)});
            y += length + 0.05 + dice.Next() * 0.2;
        }
    }
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x) {
            // Middle of the pixel as a fraction of the picture: at n = 100, x = 30 gives 0.305,
            // which is column 1, 0.22 of the way across.
            const double u = (x + 0.5) / c.n, v = (y + 0.5) / c.n;
            const int column = std::min(3, int(u * 4));
            const double in = u * 4 - column;
            Rgb& o = c.At(x, y);
            if (in < 0.012 || in > 0.988) o = Mix(o, {1, 1, 1}, 0.25);
            for (const Tile& t : tiles)
                if (t.column == column && v >= t.y0 && v <= t.y1 && in > 0.08 && in < 0.92)
                    o = Mix(o, p.tile, 0.85);
        }
}

void DrawRings(Canvas& c, const PosterArt::Palette& p, Dice& dice) {
    const double cx = 0.25 + dice.Next() * 0.5, cy = 0.2 + dice.Next() * 0.3,
                 step = 0.07 + dice.Next() * 0.05;
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x) {
            const double u = (x + 0.5) / c.n, v = (y + 0.5) / c.n;
            // Distance counted in ring steps: with a step of 0.1, a pixel 0.21 away has d = 2.1
            // and band 0.1, so it lies on a ring; strength is then 0.81 and reaches 0 near d = 11.
            const double d = std::hypot(u - cx, v - cy) / step;
            const double band = d - std::floor(d);
            // Rings that fade as the sound spreads.
            const double strength = std::max(0.0, 1 - d * 0.09);
            if (band < 0.22) c.At(x, y) = Mix(c.At(x, y), p.accent, 0.75 * strength);
            if (d < 0.6) c.At(x, y) = Mix(c.At(x, y), p.tile, 0.9);
        }
}

void DrawWaves(Canvas& c, const PosterArt::Palette& p, Dice& dice) {
    const int lines = 5 + int(dice.Next() * 4);
    const size_t count = size_t(lines);
    std::vector<double> phase(count), freq(count), amp(count);
    for (int i = 0; i < lines; ++i) {
        phase[size_t(i)] = dice.Next() * 6.283;
        freq[size_t(i)] = 1.5 + dice.Next() * 3;
        amp[size_t(i)] = 0.02 + dice.Next() * 0.05;
    }
    // Half the thickness of a line. It equals 4.8 pixels at any size, so lines look thinner on
    // larger pictures.
    const double width = 1.6 / c.n * 3;
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x) {
            const double u = (x + 0.5) / c.n, v = (y + 0.5) / c.n;
            for (int i = 0; i < lines; ++i) {
                const double base = 0.12 + 0.55 * i / lines;
                const double line =
                    base + amp[size_t(i)] * std::sin(u * freq[size_t(i)] * 6.283 + phase[size_t(i)]);
                if (std::fabs(v - line) < width)
                    c.At(x, y) = Mix(c.At(x, y), i % 2 ? p.accent : Rgb{1, 1, 1}, 0.8);
            }
        }
}

void DrawBars(Canvas& c, const PosterArt::Palette& p, Dice& dice) {
    const int bars = 9 + int(dice.Next() * 6);
    std::vector<double> height(static_cast<size_t>(bars));
    for (auto& h : height) h = 0.2 + dice.Next() * 0.6;
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x) {
            const double u = (x + 0.5) / c.n, v = (y + 0.5) / c.n;
            const int bar = std::min(bars - 1, int(u * bars));
            const double in = u * bars - bar;
            if (in < 0.18 || in > 0.82) continue;
            // Bars rise from the bottom in steps, like the lights of a level meter.
            const double fromBottom = 1 - v;
            // Splits the height into 24 cells; the lowest fifth of each stays unpainted and parts
            // the steps.
            const double cell = fromBottom * 24 - std::floor(fromBottom * 24);
            if (fromBottom < height[size_t(bar)] && cell > 0.2)
                c.At(x, y) = Mix(c.At(x, y), Mix(p.accent, {1, 1, 1}, fromBottom), 0.85);
        }
}

}  // namespace

uint32_t PosterArt::Hash(const std::string& text) {
    uint32_t h = 2166136261u;
    // Bytes are read as unsigned, so accented letters hash alike whether or not char is signed;
    // the product wraps at 32 bits.
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

PosterArt::Palette PosterArt::PaletteOf(const std::string& storeID, const std::string& title) {
    // The separator keeps "ab" + "c" apart from "a" + "bc". MotifOf and Draw join the same texts
    // in another order with other marks, so the pattern does not follow from the colours.
    Dice dice{Hash(storeID + "|" + title) | 1};
    const double hue = dice.Next();
    const double shift = 0.08 + dice.Next() * 0.25;
    return {FromHue(hue, 0.65, 0.95),
            FromHue(hue + shift, 0.8, 0.35),
            FromHue(hue + 0.5, 0.5, 1.0),
            {0.06, 0.06, 0.09}};
}

PosterArt::Motif PosterArt::MotifOf(const std::string& storeID, const std::string& title) {
    return Motif((Hash(title + "~" + storeID) >> 7) % MOTIF_COUNT);
}

PosterArt::Wrapped PosterArt::WrapTitle(const std::string& title, int maxWidth, int maxLines, int pixelSize,
                                        int minPixelSize,
                                        const std::function<int(const std::string&, int)>& measure) {
    std::vector<std::string> words;
    std::istringstream in(title);
    for (std::string w; in >> w;) words.push_back(w);
    Wrapped out;
    // Whole-number steps of nine tenths: from 51 with a minimum of 33 the sizes are 51, 45, 40 and
    // 36, and 32 would be too small.
    for (int size = pixelSize; size >= minPixelSize; size = size * 9 / 10) {
        out.lines.clear();
        out.pixelSize = size;
        bool fits = true;
        std::string line;
        for (const auto& w : words) {
            std::string longer = line.empty() ? w : line + " " + w;
            // A word that starts a line is taken even when too wide; the check of the finished
            // lines then rejects this size.
            if (line.empty() || measure(longer, size) <= maxWidth) {
                line = longer;
                continue;
            }
            out.lines.push_back(line);
            line = w;
        }
        if (!line.empty()) out.lines.push_back(line);
        for (const auto& l : out.lines) fits = fits && measure(l, size) <= maxWidth;
        if (fits && int(out.lines.size()) <= maxLines) return out;
        if (size * 9 / 10 < minPixelSize || size == minPixelSize) break;
    }
    // Even the smallest size needs more room: the last line that fits is cut short.
    out.lines.resize(std::min(out.lines.size(), size_t(maxLines)));
    if (!out.lines.empty()) {
        // The dots are measured along with the text; if there is no room for a single letter, only
        // the dots remain.
        std::string& last = out.lines.back();
        while (!last.empty() && measure(last + "...", out.pixelSize) > maxWidth) last.pop_back();
        last += "...";
    }
    return out;
}

PosterArt::Pixels PosterArt::Draw(const std::string& storeID, const std::string& title,
                                  const std::string& composer, int n, const TextRasterizer& text) {
    const Palette palette = PaletteOf(storeID, title);
    Canvas c(n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) c.At(x, y) = Mix(palette.top, palette.bottom, (y + 0.5) / n);
    Dice dice{Hash(title + "#" + storeID) | 1};
    // There is no default: a motif without a case here would show the bare gradient under the
    // band.
    switch (MotifOf(storeID, title)) {
        case Motif::Columns:
            DrawColumns(c, palette, dice);
            break;
        case Motif::Rings:
            DrawRings(c, palette, dice);
            break;
        case Motif::Waves:
            DrawWaves(c, palette, dice);
            break;
        case Motif::Bars:
            DrawBars(c, palette, dice);
            break;
    }
    // A dark band under the texts, fading in from the middle, so white text reads on any motif.
    const double bandTop = 0.5;
    for (int y = 0; y < n; ++y) {
        const double v = (y + 0.5) / n;
        if (v < bandTop) continue;
        const double t = std::min(1.0, (v - bandTop) / 0.25) * 0.78;
        for (int x = 0; x < n; ++x) c.At(x, y) = Mix(c.At(x, y), {0.03, 0.03, 0.05}, t);
    }

    auto blit = [&](const TextMask& m, int left, int top, Rgb color) {
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const int px = left + x, py = top + y;
                // Masks may reach past the edges, and At does not check its arguments, so such
                // pixels are skipped here.
                if (px < 0 || py < 0 || px >= n || py >= n) continue;
                const double a = m.alpha[size_t(y) * m.width + x] / 255.0;
                if (a > 0) c.At(px, py) = Mix(c.At(px, py), color, a);
            }
    };
    if (text) {
        const int margin = std::max(2, n * 7 / 100);
        const int width = n - 2 * margin;
        auto measure = [&](const std::string& s, int size) { return text(s, true, size).width; };
        // Sized to be read on a song card, where a poster is shown at about a tenth of the screen's width.
        const Wrapped lines =
            WrapTitle(title, width, 2, std::max(10, n * 17 / 100), std::max(8, n * 11 / 100), measure);
        const int composerSize = std::max(7, n * 9 / 100);
        // Texts are stacked from the bottom up: for n = 300 the margin is 21 and the composer size
        // 27, so y starts at 252. The quarter-size gap then puts the title's lower edge at 246, or
        // at 252 with no composer.
        int y = n - margin - composerSize;
        if (!composer.empty()) {
            TextMask m = text(composer, false, composerSize);
            blit(m, margin, y, Mix(palette.accent, {1, 1, 1}, 0.55));
            y -= composerSize / 4;
        }
        // The last line goes first, each further one above it by its own mask height, so a longer
        // title grows upwards.
        for (auto it = lines.lines.rbegin(); it != lines.lines.rend(); ++it) {
            TextMask m = text(*it, true, lines.pixelSize);
            y -= m.height;
            blit(m, margin, y, {1, 1, 1});
        }
    }

    Pixels out;
    out.size = n;
    out.rgba.resize(size_t(n) * n * 4);
    for (size_t i = 0; i < c.px.size(); ++i) {
        // Clamping comes before rounding because a value outside 0 to 1 would not fit a byte; 0.5
        // becomes 128.
        auto channel = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        out.rgba[i * 4 + 0] = channel(c.px[i].r);
        out.rgba[i * 4 + 1] = channel(c.px[i].g);
        out.rgba[i * 4 + 2] = channel(c.px[i].b);
        out.rgba[i * 4 + 3] = 255;
    }
    return out;
}

}  // namespace Vantu::Keyfall
