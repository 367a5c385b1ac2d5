#include "platform/ui/Label.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "platform/ui/FontMetrics.h"

namespace Platform {
namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one per
// character.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

// Every character counts as 0.55 of the font size: "Play" at 40 is 4 * 40 * 0.55 = 88.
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
                // Tests the line with the next word added. At size 20 and wrapWidth 100, "one two"
                // is 77 but "one two three" is 143, so "one two" is emitted and "three" starts the
                // next line.
                if (!empty && EstimateWidth(para.substr(lineStart, wordEnd - lineStart)) > wrapWidth) {
                    onLine(para.substr(lineStart, lineEnd - lineStart));
                    // `i` is the start of the word that did not fit, and lineEnd stopped before
                    // the space, so the space at the break belongs to neither line.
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
    // A wrapped label is at least wrapWidth wide, however short its lines are.
    if (wrapWidth > 0) w = std::max(w, wrapWidth);
    return {w, fontSize * static_cast<float>(lines)};
}

namespace {
// A combining mark, joiner or variation selector: it belongs to the character before it.
bool Attaches(uint32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0483 && cp <= 0x0489) ||
           (cp >= 0x0591 && cp <= 0x05C7) || (cp >= 0x0610 && cp <= 0x061A) ||
           (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670 || (cp >= 0x06D6 && cp <= 0x06ED) ||
           (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) ||
           (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0xFE20 && cp <= 0xFE2F) || cp == 0x200D || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

// Byte offsets where a character (a letter with its marks) starts, 0 first, the end last; a character
// after a joiner belongs to the one before (an emoji sequence stays whole).
std::vector<size_t> CharacterStarts(std::string_view s) {
    std::vector<size_t> out{0};
    bool joined = false;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + length > s.size()) length = s.size() - i;
        uint32_t cp = length == 1 ? c : c & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if (i > 0 && !Attaches(cp) && !joined) out.push_back(i);
        joined = cp == 0x200D;
        i += length;
    }
    if (out.back() != s.size()) out.push_back(s.size());
    return out;
}

// The next piece a line may break after: a word with the spaces before it, or one CJK character
// (those scripts break between characters) with any closing punctuation that must not start a line.
struct Piece {
    std::string_view text;  // without the spaces before it
    bool spaced;            // a space separates it from the piece before
};

// Needs i < s.size(). The length is cut at the end of the text but stays at least 1, so callers
// stepping by it always advance and never pass the end.
bool IsCjkAt(std::string_view s, size_t i, size_t& length) {
    auto c = static_cast<unsigned char>(s[i]);
    length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
    if (i + length > s.size()) length = s.size() - i;
    if (c < 0xe0 || i + 1 >= s.size()) return c >= 0xf0;
    unsigned cp = (c & 0x0f) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3f) << 6;
    return cp >= 0x2e80;
}

bool ClosesLine(std::string_view ch) {
    static constexpr std::string_view kClosing[] = {"\u3001", "\u3002", "\uff01", "\uff1f",
                                                    "\uff0c", "\u300d", "\u300f", "\uff09",
                                                    "\u30fc", "\u3063", "\u30c3"};
    for (auto c : kClosing)
        if (ch == c) return true;
    return ch == "!" || ch == "?" || ch == "." || ch == ",";
}

// "Play 日本。" gives "Play", then "日" marked as spaced, then "本。" unspaced. A run of spaces
// collapses into that one mark, and spaces at the end of a paragraph vanish.
std::vector<Piece> Pieces(std::string_view para) {
    std::vector<Piece> out;
    size_t i = 0;
    bool spaced = false;
    while (i < para.size()) {
        if (para[i] == ' ') {
            spaced = true;
            ++i;
            continue;
        }
        size_t len = 1;
        if (IsCjkAt(para, i, len)) {
            size_t end = i + len;
            // Closing marks stay with the character before them.
            while (end < para.size()) {
                size_t l2 = 1;
                IsCjkAt(para, end, l2);
                if (!ClosesLine(para.substr(end, l2))) break;
                end += l2;
            }
            out.push_back({para.substr(i, end - i), spaced});
            i = end;
        } else {
            size_t end = i;
            while (end < para.size() && para[end] != ' ') {
                size_t l2 = 1;
                if (IsCjkAt(para, end, l2)) break;
                end += l2;
            }
            out.push_back({para.substr(i, end - i), spaced});
            i = end;
        }
        spaced = false;
    }
    return out;
}

void WrapParagraph(std::string_view para, float width, const FontMetrics& m, std::string_view font, float at,
                   std::vector<std::string>& out) {
    // Greedy by pieces; a piece wider than the line is left whole (the fit then tries a smaller size).
    std::string line;
    for (const Piece& p : Pieces(para)) {
        std::string candidate = line;
        if (!line.empty() && p.spaced) candidate += ' ';
        candidate += p.text;
        if (!line.empty() && m.LineWidth(candidate, font, at) > width) {
            out.push_back(line);
            // The new line takes the piece alone, so the space before it is dropped at the break.
            line = std::string(p.text);
        } else {
            line = std::move(candidate);
        }
    }
    // Also runs for an empty paragraph, so a blank line still takes up height.
    out.push_back(line);
}
}  // namespace

// Fills `lines` even when it returns false; Fit relies on that to cut the text short. At least one
// line always comes out, since even empty text is one paragraph.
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
    // The small allowance keeps rounding error from rejecting lines that exactly fill the box.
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
        // The longest start of the line that fits with the ellipsis, cut only where a character
        // begins (never between a letter and its marks); found by halving, so a line of ten thousand
        // letters costs a dozen measures.
        const std::vector<size_t> cuts = CharacterStarts(last);
        auto fits = [&](size_t k) {
            return m.LineWidth(std::string(last, 0, cuts[k]) + std::string(kEllipsis), font, smallest) <=
                   size.x + 0.01f;
        };
        size_t low = 0, high = cuts.size() - 1;  // cuts[0] == 0 always "fits": the ellipsis alone
        while (low < high) {
            const size_t mid = (low + high + 1) / 2;
            if (fits(mid))
                low = mid;
            else
                high = mid - 1;
        }
        std::string shortened = last.substr(0, cuts[low]);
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

// Uses the current FontMetrics even when the lines were broken by the cruder character count.
float Label::DrawnWidth() const {
    std::vector<std::string> lines;
    DrawnLines(lines);
    float w = 0;
    for (auto& l : lines) w = std::max(w, FontMetrics::Current().LineWidth(l, font, drawnFontSize()));
    return w;
}

bool Label::Overflows() const {
    // Empty text still yields one empty line, whose height could otherwise count as overflow.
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
    // Empty text is not drawn, even when the label has a box of its own.
    return !text.empty() && item.rect.width > 0 && item.rect.height > 0;
}

}  // namespace Platform

namespace Platform {

uint64_t Label::AppearanceHash() const {
    // The lines drawn follow from these (and the box, which the draw item carries).
    uint64_t h = std::hash<std::string>{}(text)*31 + std::hash<std::string>{}(font);
    h = h * 31 + std::bit_cast<uint32_t>(drawnFontSize());
    h = h * 31 + std::bit_cast<uint32_t>(wrapWidth);
    return h * 31 + (static_cast<uint64_t>(alignment) << 1 | static_cast<uint64_t>(wrap));
}

}  // namespace Platform
