#pragma once
// The Noto fonts by name and size, opened once. Text in Japanese or Korean goes to the CJK face
// whatever font was asked for, so every language of the game draws.
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Platform {

class FontBook {
public:
    FontBook();
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;
    bool ready() const { return ready_; }

    // `name`: "Regular" for the text face, anything else the bold display face; null without fonts.
    TTF_Font* Get(std::string_view name, int pixelSize, std::string_view forText = {});
    // White text with alpha (tinted when drawn); `outline` pixels of dark edge when above 0.
    SDL_Surface* RenderText(std::string_view text, std::string_view font, int pixelSize, int outline = 0);
    static bool NeedsCjk(std::string_view text);

private:
    std::string PathFor(std::string_view name, bool cjk) const;
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace Platform
