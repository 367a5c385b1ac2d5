#include "platform/ui/Label.h"

#include <algorithm>

namespace Platform {
namespace {
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

float Label::EstimateWidth(std::string_view run) const {
    return static_cast<float>(CodePoints(run)) * fontSize * 0.55f;
}

void Label::BreakLines(std::vector<std::string>& out) const {
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view para(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        if (wrapWidth <= 0) {
            out.emplace_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t space = para.find(' ', i);
                std::string_view word =
                    para.substr(i, space == std::string_view::npos ? std::string_view::npos : space - i);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                if (!line.empty() && EstimateWidth(candidate) > wrapWidth) {
                    out.push_back(line);
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                if (space == std::string_view::npos) break;
                i = space + 1;
            }
            out.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

Vector2 Label::EstimatedSize() const {
    std::vector<std::string> lines;
    BreakLines(lines);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, EstimateWidth(l));
    if (wrapWidth > 0) w = std::max(w, wrapWidth);
    return {w, fontSize * static_cast<float>(lines.size())};
}

bool Label::FillDrawItem(DrawItem& item) const {
    Vector2 box = size.x > 0 && size.y > 0 ? size : EstimatedSize();
    item.rect = PlacedRect(box, pivot, item.flipX, item.flipY);
    item.look = font;
    return !text.empty() && item.rect.width > 0 && item.rect.height > 0;
}

}  // namespace Platform
