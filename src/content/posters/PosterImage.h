#pragma once
// A downloaded picture made displayable: the PNG bytes, its size, and the look a renderer shows it as,
// covering the whole picture from its lower-left corner.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace Vantu::Keyfall {

struct PosterImage {
    Platform::Sprite sprite;  // named after the memory key
    std::vector<uint8_t> bytes;
    int width = 0;
    int height = 0;
    Platform::Rect rect;            // (0, 0) to width × height
    Platform::Vector2 pivot{0, 0};  // anchored at the lower-left corner

    // The image of a PNG file; nullopt when the bytes are not one.
    static std::optional<PosterImage> FromPng(std::string lookName, std::vector<uint8_t> png);
};

using PosterImagePtr = std::shared_ptr<const PosterImage>;

}  // namespace Vantu::Keyfall
