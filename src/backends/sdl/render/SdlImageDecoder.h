#pragma once
// Decodes picture bytes with SDL_image (PNG and JPEG) for the toolkit's run-time pictures.
#include "platform/ui/ImageDecoder.h"

namespace Platform {

class SdlImageDecoder : public ImageDecoder {
public:
    bool Decode(std::span<const uint8_t> bytes, DecodedPicture& out, std::string& error) const override;
};

}  // namespace Platform
