// muvra-content posters [--catalogue FILE] [--songs DIR] [--out DIR] [--size N]
// Every song of the catalogue gets a poster (out/posters/<storeID>.png) and a vinyl image
// (out/vinylposters/<storeID>.png), drawn from its storeID, title and composer alone: the same song
// always gets the same picture. A poster is a motif of its own with the title and composer written
// over it (content/posters/PosterArt); the vinyl is a grooved disc with a label in the poster's colours.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Command.h"
#include "ContentSources.h"
#include "backends/sdl/png/PngFile.h"
#include "backends/sdl/render/FontBook.h"
#include "content/posters/PosterArt.h"

namespace MuvraContent {
namespace {
namespace fs = std::filesystem;
using Vantu::Keyfall::PosterArt;

// Returns 2 as well as printing, so a caller can stop and set the exit code in one statement:
// `return Fail(...)`.
int Fail(const std::string& message) {
    std::fprintf(stderr, "muvra-content posters: %s\n", message.c_str());
    return 2;
}

using Rgb = PosterArt::Rgb;

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A square RGBA picture, four bytes a pixel, rows top to bottom with no padding. It starts as all
// zeroes, so a pixel that is never set stays fully transparent; DrawVinyl relies on this for the
// hole and the corners.
struct Canvas {
    int size;
    std::vector<uint8_t> rgba;
    explicit Canvas(int n) : size(n), rgba(size_t(n) * n * 4, 0) {}
    // Takes channels as 0..1 and rounds them to bytes, so 0.5 becomes 127.5 and then 128. The
    // coordinates are not checked: x and y must lie in 0..size-1.
    void Set(int x, int y, Rgb c, double alpha = 1.0) {
        uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
        auto channel = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        p[0] = channel(c.r);
        p[1] = channel(c.g);
        p[2] = channel(c.b);
        p[3] = channel(alpha);
    }
    bool Save(const fs::path& path, std::string* error) const {
        // The surface borrows the vector's pixels instead of copying them, so rgba must stay alive
        // and unresized until the surface is freed. Freeing it leaves the pixels alone. SDL wants
        // a non-const pointer, hence the cast.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size,
                                                                  size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            *error = SDL_GetError();
            return false;
        }
        // The picture is written beside its target and then renamed, so a run that fails midway
        // does not leave half a PNG under the final name.
        const fs::path temporary = fs::path(path.string() + ".tmp");
        const bool saved = Platform::SavePngSurface(surface, temporary.string());
        SDL_FreeSurface(surface);
        std::error_code ec;
        // The comma expression renames first and then tests ec. It is reached only when the PNG
        // was saved, so a failed save never replaces an older picture.
        if (!saved || (fs::rename(temporary, path, ec), ec)) {
            *error = "cannot write " + path.string();
            fs::remove(temporary, ec);
            return false;
        }
        return true;
    }
};

// The title and composer as SDL_ttf draws them in the game's own faces; a line is drawn once and
// kept, since wrapping measures the same words again and again.
class PosterText {
public:
    // Returns a copy of the cached mask for this exact text, weight and size, drawing it on the
    // first request. When the drawing fails, the mask without pixels is cached too, so the same
    // text is not tried again.
    PosterArt::TextMask operator()(const std::string& text, bool bold, int pixelSize) {
        auto key = std::make_tuple(text, bold, pixelSize);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        PosterArt::TextMask mask;
        if (SDL_Surface* drawn = fonts_.RenderText(text, bold ? "Bold" : "Regular", pixelSize)) {
            // The conversion fixes the byte order as R, G, B, A, whatever format the text came in,
            // so that the coverage is byte 3 of each pixel below.
            if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0)) {
                mask.width = rgba->w;
                mask.height = rgba->h;
                mask.alpha.resize(size_t(rgba->w) * rgba->h);
                // Rows are read by pitch, since SDL may pad them, but written back to back by
                // width. Only alpha is kept; the colour of the drawn text plays no part.
                for (int y = 0; y < rgba->h; ++y)
                    for (int x = 0; x < rgba->w; ++x)
                        mask.alpha[size_t(y) * rgba->w + x] =
                            static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
                SDL_FreeSurface(rgba);
            }
            SDL_FreeSurface(drawn);
        }
        return cache_[key] = mask;
    }
    bool ready() const { return fonts_.ready(); }

private:
    Platform::FontBook fonts_;
    std::map<std::tuple<std::string, bool, int>, PosterArt::TextMask> cache_;
};

// The poster code asks for its text through the lambda, which leads to the caller's PosterText, so
// masks are shared between songs. The finished pixels replace the blank buffer and must be n * n *
// 4 bytes, because Save reads that many.
Canvas DrawPoster(const CatalogueSong& song, int n, PosterText& text) {
    const auto pixels =
        PosterArt::Draw(song.storeID, song.title, song.composer, n,
                        [&](const std::string& t, bool bold, int size) { return text(t, bold, size); });
    Canvas canvas(n);
    canvas.rgba = pixels.rgba;
    return canvas;
}

// Works pixel by pixel from the distance r to the centre: hole, label, then grooves out to the rim
// at r = 1. The colours come from the same storeID and title on each run, with no randomness here.
Canvas DrawVinyl(const CatalogueSong& song, int n) {
    const PosterArt::Palette palette = PosterArt::PaletteOf(song.storeID, song.title);
    Canvas canvas(n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to -1..1. With n = 256, x = 0 gives about -0.996 and x = 255
            // about +0.996, so the disc is centred exactly between the two middle pixels.
            const double u = (x + 0.5) / n * 2 - 1, v = (y + 0.5) / n * 2 - 1;
            const double r = std::hypot(u, v);
            if (r > 1.0) continue;  // transparent outside the disc
            Rgb c;
            if (r < 0.04) {
                continue;  // the spindle hole
            } else if (r < 0.36) {
                // Inside the label v lies between -0.36 and 0.36, which this stretches to 0..1 for
                // a gradient from top to bottom; the centre line, v = 0, gets an even mix.
                c = Mix(palette.top, palette.bottom, (v + 0.36) / 0.72);
                // A thin ring from r = 0.292 to 0.308, four fifths accent colour.
                if (std::fabs(r - 0.3) < 0.008) c = Mix(c, palette.accent, 0.8);
            } else {
                // One wave takes 2 * pi / 140, about 0.045 of the radius, so some 14 light and
                // dark rings fit between the label and the rim.
                const double groove = 0.5 + 0.5 * std::sin(r * 140);
                // |cos(2 * angle)| peaks to the right, left, top and bottom, and the sixth power
                // narrows the peaks: 22.5 degrees away only an eighth of the 0.08 is left.
                const double sheen = 0.08 * std::pow(std::fabs(std::cos(std::atan2(v, u) * 2)), 6);
                c = {0.05 + 0.03 * groove + sheen, 0.05 + 0.03 * groove + sheen,
                     0.06 + 0.03 * groove + sheen};
            }
            // (1 - r) * n / 2 is the distance to the rim in pixels, so only the outermost pixel
            // fades. With n = 256 and r = 0.996 the alpha is about 0.51.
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
        // Each option takes a value, so a last argument without one is refused before its name is
        // looked at. After the step below, args[i - 1] is the option and args[i] its value.
        if (i + 1 >= args.size()) return Fail(args[i] + " needs a value");
        const std::string& value = args[++i];
        if (args[i - 1] == "--catalogue")
            cataloguePath = value;
        else if (args[i - 1] == "--songs")
            songsDir = value;
        else if (args[i - 1] == "--out")
            outDir = value;
        else if (args[i - 1] == "--size") {
            // Text with no number at its start comes out of atoi as 0 and is refused by the lower
            // limit.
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
    // One instance serves the whole run, so the fonts are opened once and the cache carries over
    // from song to song.
    PosterText text;
    if (!text.ready()) return Fail("the fonts cannot be opened");
    for (const CatalogueSong& song : catalogue.songs) {
        // The first picture that cannot be written ends the run; those already saved stay in
        // place.
        if (!DrawPoster(song, size, text)
                 .Save(fs::path(outDir) / "posters" / (song.storeID + ".png"), &error) ||
            !DrawVinyl(song, size).Save(fs::path(outDir) / "vinylposters" / (song.storeID + ".png"), &error))
            return Fail(error);
    }
    std::printf("%zu posters and vinyl images into %s\n", catalogue.songs.size(), outDir.c_str());
    return 0;
}

// The initialiser is there for its side effect: it hands the command to RegisterCommand during
// static initialisation, so no other code here has to call it.
const bool registered = RegisterCommand(
    {"posters", "posters [--catalogue FILE] [--songs DIR] [--out DIR] [--size N]", RunPosters});

}  // namespace
}  // namespace MuvraContent
