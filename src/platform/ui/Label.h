#pragma once
// Text drawn by the render list. The renderer measures and draws the glyphs; without one (headless)
// the box is estimated from the text so layout and touches still work. `look` of its draw item is the
// font name.
//
// Fitted labels (the UI layout fits every label that has a box): the text is measured through
// FontMetrics and drawn at the largest size from fontSize down to minFontSize at which it fits the
// box (wrapped to the box's width when `wrap` is set); when even the smallest does not fit, the last
// line that fits ends in an ellipsis. The renderer draws drawnLines() at drawnFontSize().
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Drawable.h"

namespace Platform {

enum class TextAlignment : uint8_t { Left, Center, Right };

class Label : public Drawable {
public:
    Label() { raycastTarget = true; }
    Label(std::string fontName, float size, Color tint = Color::white(), std::string content = {})
        : text(std::move(content)), font(std::move(fontName)), fontSize(size) {
        color = tint;
        raycastTarget = true;
    }

    std::string text;
    std::string font;
    float fontSize = 32;  // world units, the line height
    TextAlignment alignment = TextAlignment::Center;
    float wrapWidth = 0;  // 0: one line per '\n'
    Vector2 size{0, 0};   // the box; zero: as large as the text
    Vector2 pivot{0.5f, 0.5f};

    void SetText(std::string value) { text = std::move(value); }
    // The lines as they would be broken (greedy, by words, estimated widths).
    void BreakLines(std::vector<std::string>& out) const;
    // Width estimate of a run of text at this size: an average glyph is 0.55 of the size wide.
    float EstimateWidth(std::string_view run) const;
    Vector2 EstimatedSize() const;

    // Fitting to the box (see above). minFontSize 0: the text never shrinks, it only ellipsises.
    float minFontSize = 0;
    bool wrap = false;
    // Fits the text to `size` now (the layout calls it; cheap when nothing changed).
    void Fit();
    bool fitted() const { return fitted_; }
    float drawnFontSize() const { return fitted_ ? fittedSize_ : fontSize; }
    // The lines as drawn: the fitted ones, else BreakLines.
    void DrawnLines(std::vector<std::string>& out) const;
    // The drawn text is wider or taller than the box (only when not even an ellipsis fits).
    bool Overflows() const;
    // The drawn text was cut short with an ellipsis.
    bool truncated() const { return truncated_; }
    // Width of the widest drawn line, measured.
    float DrawnWidth() const;

    DrawKind drawKind() const override { return DrawKind::Label; }
    bool FillDrawItem(DrawItem& item) const override;
    uint64_t AppearanceHash() const override;

private:
    template <class OnLine>
    void ForEachLine(OnLine onLine) const;
    bool LinesFit(float at, std::vector<std::string>& lines) const;

    bool fitted_ = false;
    bool truncated_ = false;
    float fittedSize_ = 0;
    std::vector<std::string> fittedLines_;
    // What the fit was made for.
    std::string fitText_;
    std::string fitFont_;
    Vector2 fitBox_{};
    float fitFontSize_ = 0, fitMin_ = 0;
    bool fitWrap_ = false;
    const void* fitMetrics_ = nullptr;
};

}  // namespace Platform
