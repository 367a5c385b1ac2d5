#pragma once
// The game's pictures, painted in code from the palette and keyed by look name. Nothing comes from
// outside artwork. A look knows how many texels of its edge keep their size when it is stretched
// (nine-slice), so a long tile of any height keeps round corners.
#include <SDL2/SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class FontBook;

struct LookArt {
    SDL_Surface* surface = nullptr;  // owned by the caller
    int slice = 0;                   // texels of each edge kept unscaled; 0 stretches the whole picture
    float texelWorld = 2;            // world units one texel covers at its natural size
    bool smooth = true;              // filtered when scaled; flat looks are drawn faster unfiltered
};

class Looks {
public:
    // The painted look, or an empty art for a name we do not know.
    static LookArt Paint(std::string_view name, FontBook& fonts);
    static bool Knows(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace Platform
