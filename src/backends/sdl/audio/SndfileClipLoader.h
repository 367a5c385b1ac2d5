#pragma once
// Decodes WAV, Ogg Vorbis, FLAC and (where libsndfile has it) MP3 into clips.
#include "platform/audio/AudioClipLoader.h"

namespace Platform {

class SndfileClipLoader : public AudioClipLoader {
public:
    std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string& error) override;
    std::shared_ptr<AudioClip> LoadBytes(std::span<const uint8_t> bytes, const std::string& name,
                                         std::string& error) override;
};

}  // namespace Platform
