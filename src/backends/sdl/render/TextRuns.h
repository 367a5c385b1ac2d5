#pragma once
// One line of text as the fonts draw it: cut into runs of one face (Noto Sans has no Hebrew, Arabic or
// emoji, and the CJK face takes Japanese and Korean) and one direction, the runs in the order they
// stand on screen from left to right (the Unicode bidirectional algorithm, by FriBidi). Each run keeps
// its characters in reading order: the shaper (HarfBuzz inside SDL_ttf) lays out a right-to-left run
// itself, joining Arabic letters and placing marks on their letters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class TextFace : uint8_t { Main, Cjk, Hebrew, Arabic, Emoji };

struct TextRun {
    std::string text;  // UTF-8, in reading order
    TextFace face = TextFace::Main;
    bool rightToLeft = false;
    bool operator==(const TextRun&) const = default;
};

class TextRuns {
public:
    // True when the line is plain ASCII: one left-to-right run of the main face.
    static bool Plain(std::string_view line);
    // True when some character of the line needs the emoji face (no bidirectional pass: cheap).
    static bool HasEmoji(std::string_view line);
    // The runs of `line`, left to right on screen. Invalid UTF-8 bytes read as U+FFFD.
    static std::vector<TextRun> Visual(std::string_view line);
    // The face a character needs; marks, joiners and variation selectors stay with `previous`.
    static TextFace FaceOf(uint32_t codePoint, TextFace previous);
    // The script SDL_ttf hands the shaper for a run of this face (ISO 15924).
    static const char* ScriptOf(TextFace face);
};

}  // namespace Platform
