/*
 * Picks a font file from the requested name and the text itself, opens it once per size and
 * renders text to SDL surfaces. RenderText asks Get for the font, and Get uses NeedsCjk and
 * PathFor to choose the file before looking in the cache. The book owns the fonts until it is
 * destroyed; rendered surfaces belong to the caller.
 */
#include "backends/sdl/render/FontBook.h"

#include <filesystem>

#include "platform/Log.h"

namespace Platform {
namespace {
constexpr const char* kLatinDir = "/usr/share/fonts/truetype/noto/";
constexpr const char* kCjkDir = "/usr/share/fonts/opentype/noto/";
}  // namespace

FontBook::FontBook() {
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
            // Two bytes are enough, as the third adds at most 0x3f and the limit is a multiple of
            // 0x40. E3 81 gives 0x3040 and passes; E2 82, the start of the euro sign, gives 0x2080
            // and does not.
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

TTF_Font* FontBook::Get(std::string_view name, int pixelSize, std::string_view forText) {
    if (!ready_ || pixelSize <= 0) return nullptr;
    bool cjk = NeedsCjk(forText) || name.find("CJK") != std::string_view::npos;
    std::string path = PathFor(name, cjk);
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) Log::Warning("Font not opened: " + path + " (" + TTF_GetError() + ")");
    // A failed open is stored as null too, so it is tried and logged once per path and size.
    fonts_[key] = font;
    return font;
}

SDL_Surface* FontBook::RenderText(std::string_view text, std::string_view fontName, int pixelSize,
                                  int outline) {
    if (text.empty()) return nullptr;
    TTF_Font* font = Get(fontName, pixelSize, text);
    if (!font) return nullptr;
    std::string s(text);
    SDL_Surface* body = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!body || outline <= 0) return body;
    // The outline is drawn from the same face with an outline set, and the body laid over it.
    TTF_SetFontOutline(font, outline);
    SDL_Surface* edge = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{20, 22, 34, 255});
    // The font is shared through the cache, so a leftover outline would thicken later text.
    TTF_SetFontOutline(font, 0);
    if (!edge) return body;
    SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
    // The outlined surface has an extra border on each side; this offset centres the body in it.
    SDL_Rect at{outline, outline, body->w, body->h};
    SDL_BlitSurface(body, nullptr, edge, &at);
    SDL_FreeSurface(body);
    return edge;
}

}  // namespace Platform
