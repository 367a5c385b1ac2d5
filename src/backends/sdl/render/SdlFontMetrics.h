#pragma once
// The toolkit's text measure served by the real faces (SDL_ttf through the font book), so labels fit
// their boxes the way they are drawn. The renderer installs one for as long as it lives.
#include "platform/ui/FontMetrics.h"

namespace Platform {

class FontBook;

class SdlFontMetrics : public FontMetrics {
public:
    explicit SdlFontMetrics(FontBook& fonts) : fonts_(fonts) {}
    float LineWidth(std::string_view text, std::string_view font, float size) const override;

private:
    FontBook& fonts_;
};

}  // namespace Platform
