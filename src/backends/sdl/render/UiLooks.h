#pragma once
// The toolkit's boxes, painted white so that an Image's colour tints them: rounded panels and cards,
// pills for buttons and bars, circles, the soft shadow under a popup. Painted at one texel per
// reference unit and nine-sliced, so a box of any size keeps its corners.
#include <string_view>

#include "backends/sdl/render/Looks.h"

namespace Platform {

class UiLooks {
public:
    // The painted box, or an empty art for a name that is not one of ours ("ui_…").
    static LookArt Paint(std::string_view name);
    static bool Knows(std::string_view name);
};

}  // namespace Platform
