/*
 * Turns PNG bytes in memory into tightly packed RGBA pixels through libpng, reading the header
 * first and the pixels second.
 */
#include "backends/sdl/render/SdlImageDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace Platform {

bool SdlImageDecoder::Decode(std::span<const uint8_t> bytes, DecodedPicture& out, std::string& error) const {
    if (bytes.empty()) {
        error = "no bytes";
        return false;
    }
    // libpng's simple interface, straight from memory into R, G, B, A bytes.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // The header has filled in width and height by now, and with the format set the macro gives
    // four bytes a pixel: 10 × 5 needs 200.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    // `out` is written only after a full read, so a failure leaves it as it was.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace Platform
