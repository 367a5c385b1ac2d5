// SDL_ttf's calls over stb_truetype for the browser build: the same Noto files (a collection's first
// face, as SDL_ttf opens it), sized as SDL_ttf sizes them (a point a pixel), laid out along the
// advances with the face's kerning, drawn with coverage in alpha. An outline is the text's coverage
// grown by its width in every direction.
#include <SDL2/SDL_ttf.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An open face. info keeps raw pointers into the bytes of data, so the vector must outlive it and
// must not be resized; the shared pointer sees to the first.
struct TTF_Font {
    std::shared_ptr<std::vector<unsigned char>> data;
    stbtt_fontinfo info{};
    float scale = 1;
    int ascent = 0, descent = 0;  // pixels; the descent negative
    int outline = 0;
};

namespace {

std::string& LastError() {
    static std::string error;
    return error;
}

// The files stay loaded while any face of them is open: the CJK collections are large.
std::map<std::string, std::weak_ptr<std::vector<unsigned char>>>& Files() {
    static std::map<std::string, std::weak_ptr<std::vector<unsigned char>>> files;
    return files;
}

// UTF-8 to code points. The lead byte gives the number of continuation bytes and the mask for its
// own bits: E2 82 AC has extra 2, keeps 2 from E2, then becomes 0x82 and 0x20AC. A sequence cut
// short leaves extra above zero and yields U+FFFD; the terminating zero is no continuation byte,
// so the loop cannot run past the end.
std::vector<uint32_t> Decode(const char* text) {
    std::vector<uint32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p++;
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        if (extra) c &= 0x3f >> extra;
        for (; extra > 0 && (*p & 0xc0) == 0x80; --extra) c = c << 6 | (*p++ & 0x3f);
        out.push_back(extra ? 0xfffd : c);
    }
    return out;
}

struct Placed {
    int glyph;
    float x;  // pen position, pixels
};

// Glyphs along the line and its width in pixels (the last glyph's ink included).
std::vector<Placed> Layout(TTF_Font* f, const char* text, int& width) {
    std::vector<Placed> placed;
    float pen = 0, right = 0;
    int previous = 0;
    for (uint32_t c : Decode(text)) {
        const int glyph = stbtt_FindGlyphIndex(&f->info, static_cast<int>(c));
        // Kerning moves the pen before it is stored, so Placed::x already includes it. previous is
        // 0 for the first glyph, which therefore gets none.
        if (previous) pen += f->scale * stbtt_GetGlyphKernAdvance(&f->info, previous, glyph);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&f->info, glyph, &advance, &bearing);
        int x0, y0, x1, y1;
        // The ink box depends on the pen's fraction of a pixel; the renderer passes the same
        // fraction, so its bitmaps have the boxes measured here.
        stbtt_GetGlyphBitmapBoxSubpixel(&f->info, glyph, f->scale, f->scale, pen - std::floor(pen), 0, &x0,
                                        &y0, &x1, &y1);
        placed.push_back({glyph, pen});
        pen += f->scale * advance;
        // Ink may reach past the advance: a pen at 10.4 with x1 = 9 and an advance of 8 gives
        // max(18.4, 10 + 9) = 19.
        right = std::max({right, pen, std::floor(placed.back().x) + static_cast<float>(x1)});
        previous = glyph;
    }
    width = static_cast<int>(std::ceil(right));
    return placed;
}

}  // namespace

int TTF_Init() {
    return 0;
}
int TTF_WasInit() {
    return 1;
}
const char* TTF_GetError() {
    return LastError().c_str();
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    // A new name gets an empty weak pointer here, and a file whose last font was closed has an
    // expired one; lock() returns null for both and the file is read again.
    auto& kept = Files()[file];
    auto data = kept.lock();
    if (!data) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            LastError() = std::string("cannot open ") + file;
            return nullptr;
        }
        data = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                            std::istreambuf_iterator<char>());
        // Only a weak reference is kept, so the open fonts own the bytes.
        kept = data;
    }
    auto font = std::make_unique<TTF_Font>();
    font->data = data;
    const int offset = stbtt_GetFontOffsetForIndex(data->data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, data->data(), offset)) {
        LastError() = std::string("not a font: ") + file;
        return nullptr;
    }
    // Font units to pixels by the em square: 1000 units at size 20 give 0.02. An ascent of 1069
    // becomes 21.38, rounded up to 22, and a descent of -293 becomes -5.86, rounded up to -5: a
    // height of 27.
    font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, static_cast<float>(ptsize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
    font->ascent = static_cast<int>(std::ceil(ascent * font->scale));
    font->descent = static_cast<int>(std::ceil(descent * font->scale));
    // The caller owns the font from here and gives it back through TTF_CloseFont.
    return font.release();
}

void TTF_CloseFont(TTF_Font* font) {
    delete font;
}

int TTF_FontHeight(const TTF_Font* font) {
    return font ? font->ascent - font->descent : 0;
}

int TTF_FontAscent(const TTF_Font* font) {
    return font ? font->ascent : 0;
}

// Direction and script are accepted but have no effect: Layout moves the pen by the advances in
// the order of the text.
int TTF_SetFontDirection(TTF_Font*, TTF_Direction) {
    return 0;
}

int TTF_SetFontScriptName(TTF_Font*, const char*) {
    return 0;
}

void TTF_SetFontOutline(TTF_Font* font, int outline) {
    if (font) font->outline = std::max(0, outline);
}

int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
    if (!font || !text) return -1;
    int width = 0;
    Layout(font, text, width);
    // The outline adds its width on both sides, as it does for the surface in
    // TTF_RenderUTF8_Blended.
    if (w) *w = width + 2 * font->outline;
    if (h) *h = font->ascent - font->descent + 2 * font->outline;
    return 0;
}

SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    if (!font || !text || !*text) {
        LastError() = "no text";
        return nullptr;
    }
    int width = 0;
    const auto placed = Layout(font, text, width);
    const int pad = font->outline;
    // At least one column, since text without advance or ink would otherwise ask for an empty
    // surface.
    const int w = std::max(1, width + 2 * pad), h = font->ascent - font->descent + 2 * pad;
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h, 0);
    for (const Placed& p : placed) {
        const float shift = p.x - std::floor(p.x);
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBoxSubpixel(&font->info, p.glyph, font->scale, font->scale, shift, 0, &x0, &y0,
                                        &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A glyph without ink, such as a space, has only moved the pen.
        if (gw <= 0 || gh <= 0) continue;
        std::vector<uint8_t> glyph(static_cast<size_t>(gw) * gh);
        stbtt_MakeGlyphBitmapSubpixel(&font->info, glyph.data(), gw, gh, gw, font->scale, font->scale, shift,
                                      0, p.glyph);
        // y0 counts down from the baseline, which lies at row ascent + pad: ascent 22, y0 = -15
        // and pad 2 put the glyph's top at row 9.
        const int ox = static_cast<int>(std::floor(p.x)) + x0 + pad, oy = font->ascent + y0 + pad;
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                const int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                uint8_t& c = coverage[static_cast<size_t>(ty) * w + tx];
                // Neighbours may overlap, so the sum is capped: 200 + 100 gives 255, where a byte
                // would wrap to 44.
                c = static_cast<uint8_t>(std::min(255, c + glyph[static_cast<size_t>(y) * gw + x]));
            }
    }
    if (pad > 0) {
        // Grown by a disc of the outline's radius, its rim antialiased by the distance.
        std::vector<uint8_t> grown(coverage.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int best = 0;
                for (int dy = -pad - 1; dy <= pad + 1 && best < 255; ++dy)
                    for (int dx = -pad - 1; dx <= pad + 1; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                        // With pad 2, a distance of 2 gives full reach, √5 about 0.76 and 3 none,
                        // which is why the loops go one pixel beyond pad.
                        const float reach =
                            std::clamp(pad + 1.0f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                        best = std::max(best,
                                        static_cast<int>(coverage[static_cast<size_t>(sy) * w + sx] * reach));
                    }
                grown[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(best);
            }
        coverage.swap(grown);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    const Uint32 rgb = Uint32{fg.r} << 16 | Uint32{fg.g} << 8 | fg.b;
    // The flat index relies on 32-bit rows having no padding. The colour is not multiplied by
    // alpha: coverage 128 with fg.a 200 gives alpha 100 and leaves rgb as it is.
    for (size_t i = 0; i < coverage.size(); ++i) px[i] = rgb | Uint32(coverage[i] * fg.a / 255) << 24;
    return s;
}
