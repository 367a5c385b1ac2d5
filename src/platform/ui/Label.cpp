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

template <class OnLine>
void Label::ForEachLine(OnLine onLine) const {
    // Greedy by words within each paragraph; a word longer than the width keeps a line to itself.
    std::string_view all = text;
    size_t start = 0;
    while (true) {
        size_t end = all.find('\n', start);
        std::string_view para =
            all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (wrapWidth <= 0) {
            onLine(para);
        } else {
            size_t lineStart = 0, lineEnd = 0;
            bool empty = true;
            size_t i = 0;
            while (true) {
                size_t space = para.find(' ', i);
                size_t wordEnd = space == std::string_view::npos ? para.size() : space;
                if (!empty && EstimateWidth(para.substr(lineStart, wordEnd - lineStart)) > wrapWidth) {
                    onLine(para.substr(lineStart, lineEnd - lineStart));
                    lineStart = i;
                }
                lineEnd = wordEnd;
                empty = false;
                if (space == std::string_view::npos) break;
                i = space + 1;
            }
            onLine(para.substr(lineStart, lineEnd - lineStart));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void Label::BreakLines(std::vector<std::string>& out) const {
    out.clear();
    ForEachLine([&](std::string_view line) { out.emplace_back(line); });
}

Vector2 Label::EstimatedSize() const {
    float w = 0;
    int lines = 0;
    ForEachLine([&](std::string_view line) {
        w = std::max(w, EstimateWidth(line));
        ++lines;
    });
    if (wrapWidth > 0) w = std::max(w, wrapWidth);
    return {w, fontSize * static_cast<float>(lines)};
}

bool Label::FillDrawItem(DrawItem& item) const {
    Vector2 box = size.x > 0 && size.y > 0 ? size : EstimatedSize();
    item.rect = PlacedRect(box, pivot, item.flipX, item.flipY);
    item.look = font;
    return !text.empty() && item.rect.width > 0 && item.rect.height > 0;
}

}  // namespace Platform
