#pragma once
// Turns the bytes of a picture file (PNG) into pixels. The SDL backend decodes with libpng;
// a program without one can still lay pictures out but not draw them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4, rows top to bottom, not premultiplied
};

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // False (and `error` says why) when the bytes are not a picture this decoder reads.
    virtual bool Decode(std::span<const uint8_t> bytes, DecodedPicture& out, std::string& error) const = 0;
};

}  // namespace Platform
