#pragma once
// Text drawn by the render list. The renderer measures and draws the glyphs; without one (headless)
// the box is estimated from the text so layout and touches still work. `look` of its draw item is the
// font name.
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

    DrawKind drawKind() const override { return DrawKind::Label; }
    bool FillDrawItem(DrawItem& item) const override;

private:
    template <class OnLine>
    void ForEachLine(OnLine onLine) const;
};

}  // namespace Platform
