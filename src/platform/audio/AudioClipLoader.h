#pragma once
// Turns encoded audio (a file, or bytes that came over the network) into a clip. Failures return
// null and say why in `error`; nothing is thrown.
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace Platform {

class AudioClipLoader {
public:
    virtual ~AudioClipLoader() = default;
    virtual std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string& error) = 0;
    virtual std::shared_ptr<AudioClip> LoadBytes(std::span<const uint8_t> bytes, const std::string& name,
                                                 std::string& error) = 0;
};

}  // namespace Platform
