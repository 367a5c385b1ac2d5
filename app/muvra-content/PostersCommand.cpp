// muvra-content posters [--catalogue FILE] [--songs DIR] [--out DIR] [--size N]
// Every song of the catalogue gets a poster (out/posters/<storeID>.png) and a vinyl image
// (out/vinylposters/<storeID>.png), drawn from its storeID and title alone: the same song always gets
// the same picture. Posters show falling columns over a two-colour gradient; the vinyl is a grooved
// disc with a label in the poster's colours.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Command.h"
#include "ContentSources.h"
#include "backends/sdl/png/PngFile.h"

namespace MuvraContent {
namespace {
namespace fs = std::filesystem;

int Fail(const std::string& message) {
    std::fprintf(stderr, "muvra-content posters: %s\n", message.c_str());
    return 2;
}

struct Rgb {
    double r, g, b;
};

uint32_t Hash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// A small generator of our own so that the pictures never depend on a library's random sequence.
struct Dice {
    uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / double(0x1000000);
    }
};

Rgb FromHue(double hue, double saturation, double value) {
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
    int size;
    std::vector<uint8_t> rgba;
    explicit Canvas(int n) : size(n), rgba(size_t(n) * n * 4, 0) {}
    void Set(int x, int y, Rgb c, double alpha = 1.0) {
        uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
        auto channel = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        p[0] = channel(c.r);
        p[1] = channel(c.g);
        p[2] = channel(c.b);
        p[3] = channel(alpha);
    }
    bool Save(const fs::path& path, std::string* error) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size,
                                                                  size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            *error = SDL_GetError();
            return false;
        }
        const fs::path temporary = fs::path(path.string() + ".tmp");
        const bool saved = Platform::SavePngSurface(surface, temporary.string());
        SDL_FreeSurface(surface);
        std::error_code ec;
        if (!saved || (fs::rename(temporary, path, ec), ec)) {
            *error = "cannot write " + path.string();
            fs::remove(temporary, ec);
            return false;
        }
        return true;
    }
};

struct Palette {
    Rgb top, bottom, accent, tile;
};

Palette PaletteOf(const CatalogueSong& song) {
    Dice dice{Hash(song.storeID + "|" + song.title) | 1};
    const double hue = dice.Next();
    const double shift = 0.08 + dice.Next() * 0.25;
    return {FromHue(hue, 0.65, 0.95),
            FromHue(hue + shift, 0.8, 0.35),
            FromHue(hue + 0.5, 0.5, 1.0),
            {0.06, 0.06, 0.09}};
}

Canvas DrawPoster(const CatalogueSong& song, int n) {
    const Palette palette = PaletteOf(song);
    Dice dice{Hash(song.title + "#" + song.storeID) | 1};
    // Four columns of tiles at heights taken from the dice, as on the board.
    struct Tile {
        int column;
        double y0, y1;
    };
    std::vector<Tile> tiles;
    for (int column = 0; column < 4; ++column) {
        double y = dice.Next() * 0.3;
        while (y < 1.0) {
            const double length = 0.12 + dice.Next() * 0.22;
            if (dice.Next() < 0.55) tiles.push_back({column, y, std::min(1.0, y + length)});
            y += length + 0.05 + dice.Next() * 0.2;
        }
    }
    const double ringX = 0.2 + dice.Next() * 0.6, ringY = 0.2 + dice.Next() * 0.3,
                 ringR = 0.14 + dice.Next() * 0.1;
    Canvas canvas(n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double u = (x + 0.5) / n, v = (y + 0.5) / n;
            Rgb c = Mix(palette.top, palette.bottom, v);
            const int column = std::min(3, int(u * 4));
            const double inColumn = u * 4 - column;
            if (inColumn < 0.012 || inColumn > 0.988) c = Mix(c, {1, 1, 1}, 0.25);  // column lines
            for (const Tile& t : tiles)
                if (t.column == column && v >= t.y0 && v <= t.y1 && inColumn > 0.08 && inColumn < 0.92)
                    c = Mix(c, palette.tile, 0.85);
            const double d = std::hypot(u - ringX, v - ringY);
            if (std::fabs(d - ringR) < 0.012) c = Mix(c, palette.accent, 0.9);  // a sounding note
            canvas.Set(x, y, c);
        }
    }
    return canvas;
}

Canvas DrawVinyl(const CatalogueSong& song, int n) {
    const Palette palette = PaletteOf(song);
    Canvas canvas(n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double u = (x + 0.5) / n * 2 - 1, v = (y + 0.5) / n * 2 - 1;
            const double r = std::hypot(u, v);
            if (r > 1.0) continue;  // transparent outside the disc
            Rgb c;
            if (r < 0.04) {
                continue;  // the spindle hole
            } else if (r < 0.36) {
                c = Mix(palette.top, palette.bottom, (v + 0.36) / 0.72);
                if (std::fabs(r - 0.3) < 0.008) c = Mix(c, palette.accent, 0.8);
            } else {
                const double groove = 0.5 + 0.5 * std::sin(r * 140);
                const double sheen = 0.08 * std::pow(std::fabs(std::cos(std::atan2(v, u) * 2)), 6);
                c = {0.05 + 0.03 * groove + sheen, 0.05 + 0.03 * groove + sheen,
                     0.06 + 0.03 * groove + sheen};
            }
            const double edge = std::clamp((1.0 - r) * n / 2, 0.0, 1.0);  // smooth rim
            canvas.Set(x, y, c, edge);
        }
    }
    return canvas;
}

int RunPosters(const std::vector<std::string>& args) {
    const std::string root = MUVRA_SOURCE_DIR;
    std::string cataloguePath = root + "/tools/catalogue.json";
    std::string songsDir = root + "/tools/songs";
    std::string outDir = root + "/cdn";
    int size = 256;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return Fail(args[i] + " needs a value");
        const std::string& value = args[++i];
        if (args[i - 1] == "--catalogue")
            cataloguePath = value;
        else if (args[i - 1] == "--songs")
            songsDir = value;
        else if (args[i - 1] == "--out")
            outDir = value;
        else if (args[i - 1] == "--size") {
            size = std::atoi(value.c_str());
            if (size < 16 || size > 2048) return Fail("--size needs a whole number from 16 to 2048");
        } else
            return Fail("unknown argument " + args[i - 1]);
    }
    std::string error;
    CatalogueSource catalogue;
    if (!CatalogueSource::Load(cataloguePath, songsDir, catalogue, &error)) return Fail(error);
    std::error_code ec;
    fs::create_directories(fs::path(outDir) / "posters", ec);
    fs::create_directories(fs::path(outDir) / "vinylposters", ec);
    if (ec) return Fail("cannot create " + outDir);
    for (const CatalogueSong& song : catalogue.songs) {
        if (!DrawPoster(song, size).Save(fs::path(outDir) / "posters" / (song.storeID + ".png"), &error) ||
            !DrawVinyl(song, size).Save(fs::path(outDir) / "vinylposters" / (song.storeID + ".png"), &error))
            return Fail(error);
    }
    std::printf("%zu posters and vinyl images into %s\n", catalogue.songs.size(), outDir.c_str());
    return 0;
}

const bool registered = RegisterCommand(
    {"posters", "posters [--catalogue FILE] [--songs DIR] [--out DIR] [--size N]", RunPosters});

}  // namespace
}  // namespace MuvraContent
