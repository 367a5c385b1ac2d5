/*
 * Opens font faces on demand and uses them to measure or draw one line of text. Text that
 * TextRuns::Plain accepts takes a single face; other text is split into runs, each with a face for
 * its script, drawn separately and joined on a common baseline. Open keeps each face by path and
 * pixel size until the destructor closes it, so callers must not close one. Because faces are
 * shared, their direction and script are set again before each use.
 */
#include "backends/sdl/render/FontBook.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/Log.h"

namespace Platform {
namespace {
constexpr const char* kLatinDir = "/usr/share/fonts/truetype/noto/";
constexpr const char* kCjkDir = "/usr/share/fonts/opentype/noto/";
// The colour emoji font has one size of bitmaps; a run of it is drawn there and scaled to the line.
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int kEmojiPixels = 109;

// Any other name, unknown ones included, selects the bold files.
bool IsRegular(std::string_view name) {
    return name == "Regular" || name == "NotoSans-Regular";
}
}  // namespace

FontBook::FontBook() {
    // A library already started elsewhere is used as it is. While ready_ is false, Get returns
    // null.
    ready_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ready_) Log::Warning(std::string("Fonts unavailable: ") + TTF_GetError());
}

FontBook::~FontBook() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

bool FontBook::NeedsCjk(std::string_view text) {
    // Lead bytes of three- and four-byte UTF-8 sequences at U+2E80 and above (kana, hangul, han).
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xf0) return true;
        if (c >= 0xe0 && i + 1 < text.size()) {
            // The low six bits can be left out because 0x2e80 is a multiple of 64. U+3042 (e3 81
            // 82) gives 0x3040 and counts; U+2014 (e2 80 94) gives 0x2000 and does not.
            // Continuation bytes lie below 0xc0, so stepping byte by byte never takes one for a
            // lead byte.
            unsigned cp = (c & 0x0f) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3f) << 6;
            if (cp >= 0x2e80) return true;
        }
    }
    return false;
}

std::string FontBook::PathFor(std::string_view name, bool cjk) const {
    bool regular = name == "Regular" || name == "NotoSans-Regular";
    if (cjk) return std::string(kCjkDir) + (regular ? "NotoSansCJK-Regular.ttc" : "NotoSansCJK-Bold.ttc");
    return std::string(kLatinDir) + (regular ? "NotoSans-Regular.ttf" : "NotoSans-Bold.ttf");
}

TTF_Font* FontBook::Open(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) Log::Warning("Font not opened: " + path + " (" + TTF_GetError() + ")");
    // A failed open is stored as null too, so it is logged once and not tried again for that path
    // and size.
    fonts_[key] = font;
    return font;
}

TTF_Font* FontBook::Get(std::string_view name, int pixelSize, std::string_view forText) {
    if (!ready_ || pixelSize <= 0) return nullptr;
    // One character that needs it moves the whole text to the CJK file, since a single face is
    // returned.
    bool cjk = NeedsCjk(forText) || name.find("CJK") != std::string_view::npos;
    return Open(PathFor(name, cjk), pixelSize);
}

TTF_Font* FontBook::RunFont(const TextRun& run, std::string_view name, int pixelSize) {
    const bool regular = IsRegular(name);
    TTF_Font* font = nullptr;
    switch (run.face) {
        case TextFace::Main:
            font = Get(name, pixelSize);
            break;
        case TextFace::Cjk:
            font = Open(PathFor(name, true), pixelSize);
            break;
        case TextFace::Hebrew:
            font = Open(
                std::string(kLatinDir) + (regular ? "NotoSansHebrew-Regular.ttf" : "NotoSansHebrew-Bold.ttf"),
                pixelSize);
            break;
        case TextFace::Arabic:
            font = Open(
                std::string(kLatinDir) + (regular ? "NotoSansArabic-Regular.ttf" : "NotoSansArabic-Bold.ttf"),
                pixelSize);
            break;
        case TextFace::Emoji:
            font = Open(kEmojiFont, kEmojiPixels);
            break;
    }
    if (!font) font = Get(name, pixelSize);  // a missing face: boxes rather than nothing
    if (font) {
        // A cached face keeps the settings of its last run, so both are set on every call, also
        // for the fallback face.
        TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, TextRuns::ScriptOf(run.face));
    }
    return font;
}

// Returns 0 for empty text and -1 when the face is missing or plain text can't be measured.
int FontBook::MeasureWidth(std::string_view text, std::string_view name, int pixelSize) {
    if (text.empty()) return 0;
    if (TextRuns::Plain(text)) {
        TTF_Font* face = Plain(Get(name, pixelSize, text));
        int w = 0, h = 0;
        if (!face || TTF_SizeUTF8(face, std::string(text).c_str(), &w, &h) != 0) return -1;
        return w;
    }
    TTF_Font* main = Get(name, pixelSize);
    if (!main) return -1;
    const int lineHeight = TTF_FontHeight(main);
    int total = 0;
    for (const TextRun& run : TextRuns::Visual(text)) {
        TTF_Font* font = RunFont(run, name, pixelSize);
        int w = 0, h = 0;
        // A run that can't be measured adds no width, and the rest of the line still counts.
        if (!font || TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) continue;
        // Scales the width by the same factor as the height: a run 136 wide and 128 high on a
        // 32-pixel line counts as 136 * 32 / 128 = 34.
        total += run.face == TextFace::Emoji && h > 0 ? w * lineHeight / h : w;
    }
    return total;
}

// A face shared with runs of other directions: plain text is always left to right.
TTF_Font* FontBook::Plain(TTF_Font* font) {
    if (font) {
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, "Zyyy");
    }
    return font;
}

bool FontBook::HasEmoji(std::string_view text) {
    return !TextRuns::Plain(text) && TextRuns::HasEmoji(text);
}

SDL_Surface* FontBook::RenderRun(TTF_Font* font, const std::string& text, int outline, SDL_Color color) {
    SDL_Surface* body = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!body || outline <= 0) return body;
    // The outline is drawn from the same face with an outline set, and the body laid over it.
    TTF_SetFontOutline(font, outline);
    SDL_Surface* edge = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{20, 22, 34, 255});
    // The face is shared through the cache, so an outline left on would show up in later text and
    // measurements.
    TTF_SetFontOutline(font, 0);
    if (!edge) return body;
    SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
    // The outlined surface has a margin of `outline` pixels on each side, so this offset puts the
    // body exactly inside its edge.
    SDL_Rect at{outline, outline, body->w, body->h};
    SDL_BlitSurface(body, nullptr, edge, &at);
    SDL_FreeSurface(body);
    return edge;
}

// The caller frees the surface. Null means empty text or a failure to get a face or draw.
SDL_Surface* FontBook::RenderText(std::string_view text, std::string_view fontName, int pixelSize,
                                  int outline, SDL_Color color) {
    if (text.empty()) return nullptr;
    if (!TextRuns::Plain(text)) return RenderRuns(text, fontName, pixelSize, outline, color);
    TTF_Font* font = Plain(Get(fontName, pixelSize, text));
    if (!font) return nullptr;
    return RenderRun(font, std::string(text), outline, color);
}

// Each run on its own surface, laid left to right on one line: the faces' baselines on the main
// face's, an emoji scaled to the main face's line.
SDL_Surface* FontBook::RenderRuns(std::string_view text, std::string_view fontName, int pixelSize,
                                  int outline, SDL_Color color) {
    TTF_Font* main = Get(fontName, pixelSize);
    if (!main) return nullptr;
    struct Piece {
        SDL_Surface* surface;
        int ascent, width, height;
    };
    std::vector<Piece> pieces;
    // The outline adds its width above and below: a face 40 high with ascent 30 and outline 2
    // gives a line of 44, with 32 above the baseline and 12 below.
    const int lineHeight = TTF_FontHeight(main) + 2 * outline;
    int above = TTF_FontAscent(main) + outline, below = lineHeight - above, width = 0;
    for (const TextRun& run : TextRuns::Visual(text)) {
        TTF_Font* font = RunFont(run, fontName, pixelSize);
        if (!font) continue;
        const bool emoji = run.face == TextFace::Emoji;
        SDL_Surface* s = RenderRun(font, run.text, emoji ? 0 : outline, color);
        if (!s) continue;
        // An outline pushes the baseline down inside the surface by its own width, so the ascent
        // grows with it; emoji are drawn without one.
        Piece p{s, TTF_FontAscent(font) + (emoji ? 0 : outline), s->w, s->h};
        if (emoji && s->h > 0) {
            p.height = lineHeight;
            p.width = s->w * lineHeight / s->h;
            p.ascent = above;
        }
        // The line grows to fit its tallest parts. With 32 above and 12 below, a piece 50 high
        // with ascent 36 makes it 36 and 14.
        above = std::max(above, p.ascent);
        below = std::max(below, p.height - p.ascent);
        width += p.width;
        pieces.push_back(p);
    }
    if (pieces.empty()) return nullptr;
    SDL_Surface* line =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), above + below, 32, SDL_PIXELFORMAT_ARGB8888);
    int x = 0;
    for (Piece& p : pieces) {
        // The loop runs even when the line couldn't be created, because each piece still has to be
        // freed.
        if (line) {
            SDL_Surface* s = SDL_ConvertSurfaceFormat(p.surface, SDL_PIXELFORMAT_ARGB8888, 0);
            if (s) {
                // Copies colour and alpha unchanged; blending onto the empty, transparent line
                // would darken the soft edges of the glyphs.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                // Puts each baseline at row `above`: with 36 above, a piece of ascent 32 starts at
                // row 4.
                SDL_Rect at{x, above - p.ascent, p.width, p.height};
                if (p.width != s->w || p.height != s->h)
                    SDL_BlitScaled(s, nullptr, line, &at);
                else
                    SDL_BlitSurface(s, nullptr, line, &at);
                SDL_FreeSurface(s);
            }
        }
        x += p.width;
        SDL_FreeSurface(p.surface);
    }
    return line;
}

}  // namespace Platform
