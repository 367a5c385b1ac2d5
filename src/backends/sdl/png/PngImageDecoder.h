#pragma once
// Decodes PNG bytes with libpng's simple interface for the toolkit's run-time pictures (downloaded
// posters): the same library the renderer reads its picture files with.
#include "platform/ui/ImageDecoder.h"

namespace Platform {

class PngImageDecoder : public ImageDecoder {
public:
    bool Decode(std::span<const uint8_t> bytes, DecodedPicture& out, std::string& error) const override;
};

}  // namespace Platform
