/*
 * Measures text through whichever metrics are installed, or through a built-in estimate when there
 * are none. The estimate walks the UTF-8 bytes, sorts each character into a width class and scales
 * the sum by the line height.
 */
#include "platform/ui/FontMetrics.h"

namespace Platform {
namespace {
// Not owned; null selects the estimate.
const FontMetrics* installed = nullptr;

// Fractions of the line height (a face's em is about 1 / 1.36 of it), rounded up from Noto Sans Bold.
float Advance(unsigned cp) {
    if (cp == ' ') return 0.20f;
    if (cp >= 0x2e80) return 0.76f;  // kana, hangul, han: one em
    if (cp < 0x80) {
        char c = static_cast<char>(cp);
        if (c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '.' || c == ',' || c == ':' || c == ';' ||
            c == '\'' || c == '!' || c == '|')
            return 0.22f;
        if (c == 'f' || c == 't' || c == 'r' || c == '(' || c == ')' || c == '-' || c == '"') return 0.32f;
        if (c == 'm' || c == 'w') return 0.68f;
        if (c == 'M' || c == 'W') return 0.78f;
        if (c >= 'A' && c <= 'Z') return 0.52f;
        if (c >= '0' && c <= '9') return 0.45f;
        return 0.45f;
    }
    return 0.50f;  // accented Latin and Vietnamese letters
}
}  // namespace

const FontMetrics& FontMetrics::Estimate() {
    static const EstimatedFontMetrics estimate;
    return estimate;
}

const FontMetrics& FontMetrics::Current() {
    return installed ? *installed : Estimate();
}

void FontMetrics::Install(const FontMetrics* metrics) {
    installed = metrics;
}

const FontMetrics* FontMetrics::Installed() {
    return installed;
}

float EstimatedFontMetrics::LineWidth(std::string_view text, std::string_view, float size) const {
    float w = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        unsigned cp = c;
        size_t n = 1;
        if (c >= 0xf0) {
            cp = 0x10000, n = 4;
        } else if (c >= 0xe0) {
            // The third byte's six bits can be left out because 0x2e80 is a multiple of 64: U+304B
            // becomes 0x3040, still on the same side of the limit.
            cp = (c & 0x0f) << 12, n = 3;
            if (i + 1 < text.size()) cp |= (static_cast<unsigned char>(text[i + 1]) & 0x3f) << 6;
        } else if (c >= 0xc0) {
            cp = 0x100, n = 2;
        }
        w += Advance(cp) * size;
        i += n;
    }
    return w;
}

}  // namespace Platform
