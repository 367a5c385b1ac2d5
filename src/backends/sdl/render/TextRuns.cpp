/*
 * Splits a line of UTF-8 into runs that one font face can draw, in the order they stand on screen
 * from left to right. Visual decodes the line, has FriBidi give each code point a level, gathers
 * neighbours of equal face and level, and then reorders these runs. Plain and HasEmoji are quick
 * questions about a line that need no reordering.
 */
#include "backends/sdl/render/TextRuns.h"

#include <fribidi.h>

#include <algorithm>

namespace Platform {
namespace {

// The code points of `s`, each with the byte range it came from.
struct Decoded {
    std::vector<FriBidiChar> points;
    std::vector<size_t> starts;  // one more than points: the end
};

// Never fails: a byte that cannot begin a sequence, or a sequence cut off by the end, becomes
// U+FFFD and uses up one byte. So every byte belongs to exactly one point.
Decoded Decode(std::string_view s) {
    Decoded d;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = 0xFFFD;
        if (length == 0 || i + length > s.size()) {
            length = 1;
        } else {
            // Keeps the payload bits of the first byte. For C3 A9 the mask is 0x1F, which leaves
            // 3; the next byte adds 0x29, giving 0xE9.
            cp = length == 1 ? c : c & (0xFF >> (length + 1));
            for (size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(s[i + k]);
                if ((next & 0xC0) != 0x80) {
                    cp = 0xFFFD;
                    // Stops before the byte that does not fit, so that it is decoded afresh and a
                    // good letter after a broken one survives.
                    length = k;
                    break;
                }
                cp = (cp << 6) | (next & 0x3F);
            }
        }
        d.points.push_back(cp);
        d.starts.push_back(i);
        i += length;
    }
    // The closing entry lets a run that ends with the last point find its end like any other.
    d.starts.push_back(s.size());
    return d;
}

// Points that belong to the one before them: accents, vowel signs, variation selectors, skin tones
// and the zero-width joiner. They must not start a run, or a letter would be parted from its
// accent and a joined emoji would fall apart.
bool IsMark(uint32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0483 && cp <= 0x0489) ||
           (cp >= 0x0591 && cp <= 0x05BD) || cp == 0x05BF || cp == 0x05C1 || cp == 0x05C2 || cp == 0x05C4 ||
           cp == 0x05C5 || cp == 0x05C7 || (cp >= 0x0610 && cp <= 0x061A) || (cp >= 0x064B && cp <= 0x065F) ||
           cp == 0x0670 || (cp >= 0x06D6 && cp <= 0x06ED) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xFE20 && cp <= 0xFE2F) || cp == 0x200D ||
           (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F);
}

bool IsEmoji(uint32_t cp) {
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) ||
           (cp >= 0x2300 && cp <= 0x23FF) || (cp >= 0x2B00 && cp <= 0x2BFF) || cp == 0x00A9 || cp == 0x00AE ||
           cp == 0x203C || cp == 0x2049 || cp == 0x2122 || cp == 0x2139 || (cp >= 0x2194 && cp <= 0x21AA) ||
           cp == 0x3030 || cp == 0x303D;
}

}  // namespace

bool TextRuns::Plain(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool TextRuns::HasEmoji(std::string_view line) {
    const Decoded d = Decode(line);
    // With Main as the previous face, a mark on its own, such as a lone skin tone, does not count
    // as an emoji.
    return std::any_of(d.points.begin(), d.points.end(),
                       [](FriBidiChar cp) { return FaceOf(cp, TextFace::Main) == TextFace::Emoji; });
}

// The order of the tests matters. Marks come first, because many lie inside the Hebrew, Arabic or
// emoji ranges. Emoji come before Cjk, because 0x3030 and 0x303D lie in its range too.
TextFace TextRuns::FaceOf(uint32_t cp, TextFace previous) {
    if (IsMark(cp)) return previous;
    if ((cp >= 0x0590 && cp <= 0x05FF) || (cp >= 0xFB1D && cp <= 0xFB4F)) return TextFace::Hebrew;
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
        (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
        return TextFace::Arabic;
    if (IsEmoji(cp)) return TextFace::Emoji;
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000)
        return TextFace::Cjk;
    return TextFace::Main;
}

// Four-letter ISO 15924 codes; every face but Hebrew and Arabic gets the one for no particular
// script.
const char* TextRuns::ScriptOf(TextFace face) {
    switch (face) {
        case TextFace::Hebrew:
            return "Hebr";
        case TextFace::Arabic:
            return "Arab";
        default:
            return "Zyyy";
    }
}

std::vector<TextRun> TextRuns::Visual(std::string_view line) {
    std::vector<TextRun> runs;
    if (line.empty()) return runs;
    const Decoded d = Decode(line);
    const auto n = static_cast<FriBidiStrIndex>(d.points.size());
    std::vector<FriBidiCharType> types(d.points.size());
    std::vector<FriBidiBracketType> brackets(d.points.size());
    std::vector<FriBidiLevel> levels(d.points.size());
    fribidi_get_bidi_types(d.points.data(), n, types.data());
    fribidi_get_bracket_types(d.points.data(), n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;  // the first strong letter decides
    // Zero means that FriBidi failed; the line is then treated as left to right throughout, and
    // still drawn.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));

    // Runs of one face and one level, in reading order.
    struct Logical {
        size_t from, to;  // code points
        TextFace face;
        FriBidiLevel level;
    };
    std::vector<Logical> logical;
    TextFace face = TextFace::Main;
    for (size_t i = 0; i < d.points.size(); ++i) {
        // Only marks carry the face on. A space or digit gives Main, so an Arabic phrase of two
        // words becomes three runs, held in order by their levels.
        face = FaceOf(d.points[i], i == 0 ? TextFace::Main : face);
        if (!logical.empty() && logical.back().face == face && logical.back().level == levels[i])
            logical.back().to = i + 1;
        else
            logical.push_back({i, i + 1, face, levels[i]});
    }
    // From the highest level down to the lowest odd one, every stretch of runs at that level or
    // above is reversed: the order the runs stand in on screen.
    FriBidiLevel highest = 0, lowestOdd = 255;
    for (const Logical& r : logical) {
        highest = std::max(highest, r.level);
        if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
    }
    // Runs A B C D E with levels 0 1 2 1 0: at level 2 only C is turned, which changes nothing; at
    // level 1 the stretch B C D becomes D C B, so the screen shows A D C B E. Level 0 is never
    // reversed.
    for (int level = highest; level >= int(lowestOdd) && level > 0; --level) {
        for (size_t i = 0; i < logical.size();) {
            if (logical[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < logical.size() && logical[j].level >= level) ++j;
            std::reverse(logical.begin() + std::ptrdiff_t(i), logical.begin() + std::ptrdiff_t(j));
            i = j;
        }
    }
    runs.reserve(logical.size());
    // Only the runs have moved: the bytes inside each stay in reading order, and the flag for an
    // odd level tells that they run from right to left.
    for (const Logical& r : logical)
        runs.push_back({std::string(line.substr(d.starts[r.from], d.starts[r.to] - d.starts[r.from])), r.face,
                        (r.level % 2) != 0});
    return runs;
}

}  // namespace Platform
