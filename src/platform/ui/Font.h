#pragma once
// The faces a label can ask for, by the names the renderers know: Noto Sans in two weights for Latin
// and Vietnamese text, Noto Sans CJK for Japanese and Korean (any face falls back to CJK by itself
// for text that needs it).
namespace Platform::Font {

inline constexpr const char* Latin = "Regular";
inline constexpr const char* LatinBold = "Bold";
inline constexpr const char* Cjk = "CJK";

}  // namespace Platform::Font
