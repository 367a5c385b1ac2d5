#pragma once
// Looks painted by the game itself when it starts, for shapes the built-in looks do not have: rounded
// boxes and rims in any colour, medals, a tick. Kept as pictures of the World under their names.
#include "platform/core/Math.h"
#include "platform/ui/ImageDecoder.h"

namespace Platform {
class World;
}

namespace Vantu::Keyfall {

class PaintedLooks {
public:
    static constexpr const char* TICK = "painted_tick";  // white: tint it with the image's colour

    // The shared looks (the tick), once per World.
    static void Install(Platform::World& world);

    // A rounded box `w` × `h` (filled, or only its edge `ring` pixels wide) with soft edges.
    static Platform::DecodedPicture RoundedBox(int w, int h, float radius, Platform::Color color, float ring);
    // A disc with a lighter rim.
    static Platform::DecodedPicture Medal(int size, Platform::Color color);
    static Platform::DecodedPicture Tick(int size, Platform::Color color);
};

}  // namespace Vantu::Keyfall
