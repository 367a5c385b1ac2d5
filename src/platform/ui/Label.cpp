#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/ui/FontMetrics.h"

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

namespace {
// The start of the last code point of `s`.
size_t LastCodePoint(std::string_view s) {
    size_t i = s.size();
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
    }
    return i;
}

void WrapParagraph(std::string_view para, float width, const FontMetrics& m, std::string_view font, float at,
                   std::vector<std::string>& out) {
    // Greedy by words; a word wider than the line is left whole (the fit then tries a smaller size).
    std::string line;
    size_t i = 0;
    while (i <= para.size()) {
        size_t space = para.find(' ', i);
        size_t end = space == std::string_view::npos ? para.size() : space;
        std::string_view word = para.substr(i, end - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && m.LineWidth(candidate, font, at) > width) {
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
}  // namespace

bool Label::LinesFit(float at, std::vector<std::string>& lines) const {
    const FontMetrics& m = FontMetrics::Current();
    lines.clear();
    std::string_view all = text;
    size_t start = 0;
    while (true) {
        size_t end = all.find('\n', start);
        std::string_view para =
            all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (wrap)
            WrapParagraph(para, size.x, m, font, at, lines);
        else
            lines.emplace_back(para);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (static_cast<float>(lines.size()) * at > size.y + 0.01f) return false;
    for (const std::string& l : lines)
        if (m.LineWidth(l, font, at) > size.x + 0.01f) return false;
    return true;
}

void Label::Fit() {
    if (size.x <= 0 || size.y <= 0) {
        fitted_ = false;
        return;
    }
    const FontMetrics* metrics = &FontMetrics::Current();
    if (fitted_ && fitText_ == text && fitFont_ == font && fitBox_ == size && fitFontSize_ == fontSize &&
        fitMin_ == minFontSize && fitWrap_ == wrap && fitMetrics_ == metrics)
        return;
    fitText_ = text;
    fitFont_ = font;
    fitBox_ = size;
    fitFontSize_ = fontSize;
    fitMin_ = minFontSize;
    fitWrap_ = wrap;
    fitMetrics_ = metrics;
    fitted_ = true;
    truncated_ = false;
    float smallest = minFontSize > 0 ? std::min(minFontSize, fontSize) : fontSize;
    // Steps of 4% from the asked size down to the smallest, the smallest itself last.
    for (float at = fontSize;; at = std::max(smallest, at * 0.96f)) {
        if (LinesFit(at, fittedLines_)) {
            fittedSize_ = at;
            return;
        }
        if (at <= smallest) break;
    }
    // Not even the smallest size fits: keep the lines that fit in height, the last one cut short.
    fittedSize_ = smallest;
    LinesFit(smallest, fittedLines_);
    size_t keep = std::max<size_t>(1, static_cast<size_t>((size.y + 0.01f) / smallest));
    bool cut = keep < fittedLines_.size();
    if (cut) fittedLines_.resize(keep);
    const FontMetrics& m = *metrics;
    std::string& last = fittedLines_.back();
    if (cut || m.LineWidth(last, font, smallest) > size.x + 0.01f) {
        static constexpr std::string_view kEllipsis = "\u2026";
        std::string shortened = last;
        while (!shortened.empty() &&
               m.LineWidth(shortened + std::string(kEllipsis), font, smallest) > size.x + 0.01f)
            shortened.resize(LastCodePoint(shortened));
        while (!shortened.empty() && shortened.back() == ' ') shortened.pop_back();
        last = shortened + std::string(kEllipsis);
        truncated_ = true;
    }
}

void Label::DrawnLines(std::vector<std::string>& out) const {
    if (!fitted_) {
        BreakLines(out);
        return;
    }
    out = fittedLines_;
}

float Label::DrawnWidth() const {
    std::vector<std::string> lines;
    DrawnLines(lines);
    float w = 0;
    for (auto& l : lines) w = std::max(w, FontMetrics::Current().LineWidth(l, font, drawnFontSize()));
    return w;
}

bool Label::Overflows() const {
    if (text.empty()) return false;
    std::vector<std::string> lines;
    DrawnLines(lines);
    Vector2 box = size.x > 0 && size.y > 0 ? size : EstimatedSize();
    if (static_cast<float>(lines.size()) * drawnFontSize() > box.y + 0.01f) return true;
    return DrawnWidth() > box.x + 0.01f;
}

bool Label::FillDrawItem(DrawItem& item) const {
    Vector2 box = size.x > 0 && size.y > 0 ? size : EstimatedSize();
    item.rect = PlacedRect(box, pivot, item.flipX, item.flipY);
    item.look = font;
    return !text.empty() && item.rect.width > 0 && item.rect.height > 0;
}

}  // namespace Platform
