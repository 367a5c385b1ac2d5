#include "backends/sdl/render/SdlFontMetrics.h"

#include <string>

#include "backends/sdl/render/FontBook.h"

namespace Platform {
namespace {
// Measured at one pixel size and scaled: the face's advance is linear in its size to well under a
// pixel at the sizes drawn, and one open face serves every label.
constexpr int kMeasurePixels = 64;
// The renderer draws a line height of `size` with a face of size / 1.36 pixels.
constexpr float kLineToPixels = 1 / 1.36f;
}  // namespace

float SdlFontMetrics::LineWidth(std::string_view text, std::string_view font, float size) const {
    if (text.empty()) return 0;
    const int w = fonts_.MeasureWidth(text, font, kMeasurePixels);
    if (w < 0) return FontMetrics::Estimate().LineWidth(text, font, size);
    // A pixel of rounding per side at the drawn size.
    return static_cast<float>(w) * size * kLineToPixels / kMeasurePixels + size * 0.04f;
}

}  // namespace Platform
