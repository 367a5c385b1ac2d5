#include "backends/sdl/png/PngImageDecoder.h"

#include <png.h>

#include <cstring>

namespace Platform {
namespace {
// Pictures larger than this are refused before any pixel memory is taken: a poster is a few hundred
// pixels a side, and a header can claim anything.
constexpr png_uint_32 kMaxSide = 8192;
}  // namespace

bool PngImageDecoder::Decode(std::span<const uint8_t> bytes, DecodedPicture& out, std::string& error) const {
    if (bytes.empty()) {
        error = "no bytes";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        error =
            "picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " refused";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace Platform
