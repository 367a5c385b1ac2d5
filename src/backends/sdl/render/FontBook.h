#pragma once
// The Noto fonts by name and size, opened once. Text in Japanese or Korean goes to the CJK face
// whatever font was asked for, so every language of the game draws; a line that is not plain ASCII is
// cut into runs (TextRuns) drawn each with the face that has its letters (Hebrew, Arabic, emoji too),
// shaped in its direction and laid side by side in screen order.
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "backends/sdl/render/TextRuns.h"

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
    // White text with alpha (tinted when drawn), or text in `color`; `outline` pixels of dark edge when
    // above 0. Emoji keep their own colours: a line with emoji is drawn in its colour, never tinted.
    SDL_Surface* RenderText(std::string_view text, std::string_view font, int pixelSize, int outline = 0,
                            SDL_Color color = {255, 255, 255, 255});
    static bool HasEmoji(std::string_view text);
    static bool NeedsCjk(std::string_view text);
    // Width in pixels of one line drawn by RenderText at `pixelSize` (no outline); -1 without fonts.
    int MeasureWidth(std::string_view text, std::string_view font, int pixelSize);

private:
    std::string PathFor(std::string_view name, bool cjk) const;
    TTF_Font* Open(const std::string& path, int pixelSize);
    // The face of a run, its direction and script set for the shaper.
    TTF_Font* RunFont(const TextRun& run, std::string_view name, int pixelSize);
    static TTF_Font* Plain(TTF_Font* font);
    SDL_Surface* RenderRun(TTF_Font* font, const std::string& text, int outline, SDL_Color color);
    SDL_Surface* RenderRuns(std::string_view text, std::string_view font, int pixelSize, int outline,
                            SDL_Color color);
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace Platform
