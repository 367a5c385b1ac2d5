#pragma once
// Small builders shared by the runtime's tests.
#include <string>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace MuvraTest {

// A camera at the origin whose view matches a 1080 × 1920 screen pixel for world unit.
inline Platform::Camera& AddPixelCamera(Platform::World& world, const std::string& name = "camera",
                                        int depth = 0, uint32_t mask = 0xffffffffu) {
    auto& cam = world.CreateObject(name).AddComponent<Platform::Camera>();
    cam.orthographicSize = world.screenHeight() / 2.0f;
    cam.depth = depth;
    cam.cullingMask = mask;
    return cam;
}

// "row" + 3 → "row3" (appending: GCC 12 warns wrongly about the literal + string form).
inline std::string Numbered(const char* prefix, long long n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// The screen pixel of a world point seen through a pixel camera at the origin.
inline Platform::Vector2 PixelOf(const Platform::World& world, Platform::Vector2 p) {
    return {p.x + world.screenWidth() / 2.0f, p.y + world.screenHeight() / 2.0f};
}

}  // namespace MuvraTest
