#pragma once
// How wide a line of text is, so that labels can fit their boxes before anything is drawn. A renderer
// with real fonts installs its own measure; without one (headless) a deterministic estimate serves,
// a little wider than the real faces so that what fits headless fits on screen.
//
//   float w = FontMetrics::Current().LineWidth("Play", Font::LatinBold, 48);
#include <string_view>

namespace Platform {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Width in world units of one line drawn with a line height of `size`.
    virtual float LineWidth(std::string_view text, std::string_view font, float size) const = 0;

    static const FontMetrics& Current();
    // nullptr goes back to the estimate. The installer uninstalls before it goes away.
    static void Install(const FontMetrics* metrics);
    static const FontMetrics* Installed();
    static const FontMetrics& Estimate();
};

// The deterministic estimate: a width per kind of character (space, narrow, lower case, digit,
// upper case, wide, CJK) as a fraction of the line height.
class EstimatedFontMetrics : public FontMetrics {
public:
    float LineWidth(std::string_view text, std::string_view font, float size) const override;
};

}  // namespace Platform
