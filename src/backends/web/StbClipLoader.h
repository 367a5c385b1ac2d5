#pragma once
// Sound files decoded in the page, on its one thread: Ogg Vorbis by stb_vorbis and PCM WAV, into the
// same float clips the desktop's decoder makes.
#include "platform/audio/AudioClipLoader.h"

namespace Platform {

class StbClipLoader : public AudioClipLoader {
public:
    std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string& error) override;
    std::shared_ptr<AudioClip> LoadBytes(std::span<const uint8_t> bytes, const std::string& name,
                                         std::string& error) override;
};

}  // namespace Platform
