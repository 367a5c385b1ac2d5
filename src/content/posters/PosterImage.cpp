/*
 * Accepts a download by its first 24 bytes alone and keeps the whole file as it came, beside the
 * size read there. No pixels are decoded, so damage further on goes unnoticed here.
 */
#include "content/posters/PosterImage.h"

#include <algorithm>
#include <utility>

namespace Vantu::Keyfall {

namespace {
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Widening each byte before its shift keeps the arithmetic unsigned; 00 00 01 00 gives 256.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
}  // namespace

std::optional<PosterImage> PosterImage::FromPng(std::string lookName, std::vector<uint8_t> png) {
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height.
    if (png.size() < 24 || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), png.begin()))
        return std::nullopt;
    if (BigEndian32(&png[8]) != 13 || !std::equal(png.begin() + 12, png.begin() + 16, "IHDR"))
        return std::nullopt;
    uint32_t width = BigEndian32(&png[16]);
    uint32_t height = BigEndian32(&png[20]);
    // Sides of 1 to 32768 pass, so the conversions to int and float below are exact.
    if (width == 0 || height == 0 || width > 1u << 15 || height > 1u << 15) return std::nullopt;

    PosterImage image;
    image.sprite = Platform::Sprite(std::move(lookName));
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    image.bytes = std::move(png);
    return image;
}

}  // namespace Vantu::Keyfall
