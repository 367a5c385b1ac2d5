/*
 * Turns the bytes of a sound file into an AudioClip of interleaved float samples, choosing the
 * decoder by the first four bytes and not by the file's name. LoadFile reads the whole file and
 * hands it to LoadBytes, which sends RIFF data to the chunk reader here and Ogg data to
 * stb_vorbis. A failure comes back as a null clip with the reason in `error`; on success `error`
 * is left as it was.
 */
#include "backends/web/StbClipLoader.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wunused-value"
#include <stb/stb_vorbis.h>
#pragma clang diagnostic pop

namespace Platform {
namespace {

// Little-endian, built byte by byte so the address needs no alignment: 44 AC 00 00 gives 68 + 172
// * 256 = 44100. The top byte is widened to unsigned first, as shifting it by 24 could reach an
// int's sign bit.
uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Walks the chunks until it meets "data", using the format kept from an earlier "fmt ". The caller
// has checked that at least 12 bytes are there.
std::shared_ptr<AudioClip> Wav(std::span<const uint8_t> b, const std::string& name, std::string& error) {
    int channels = 0, rate = 0, bits = 0, format = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = Le32(&b[at + 4]);
        const size_t body = at + 8;
        // A chunk that claims more bytes than remain ends the walk, so the reads below stay inside
        // the buffer.
        if (body + size > b.size()) break;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            format = Le16(&b[body]);
            channels = Le16(&b[body + 2]);
            rate = static_cast<int>(Le32(&b[body + 4]));
            bits = Le16(&b[body + 14]);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // Samples ahead of a usable "fmt " cannot be interpreted, so this falls through to the
            // error at the end.
            if (channels <= 0 || rate <= 0) break;
            std::vector<float> out;
            if (format == 1 && bits == 16) {
                // Counts samples over all channels; an odd last byte is dropped. A stored -16384
                // becomes -0.5.
                out.resize(size / 2);
                for (size_t i = 0; i < out.size(); ++i)
                    out[i] = static_cast<int16_t>(Le16(&b[body + i * 2])) / 32768.0f;
            } else if (format == 3 && bits == 32) {
                out.resize(size / 4);
                std::memcpy(out.data(), &b[body], out.size() * 4);
            } else {
                error = "WAV of a sample format not read here";
                return nullptr;
            }
            return std::make_shared<AudioClip>(name, channels, rate, std::move(out));
        }
        // Chunks start on even offsets: one at 36 with 5 bytes of body is followed by the next at
        // 36 + 8 + 5 + 1 = 50.
        at = body + size + (size & 1);
    }
    error = "not a WAV file";
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> StbClipLoader::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    // The extra brackets around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadBytes(bytes, path, error);
}

std::shared_ptr<AudioClip> StbClipLoader::LoadBytes(std::span<const uint8_t> bytes, const std::string& name,
                                                    std::string& error) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return Wav(bytes, name, error);
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        error = "neither Ogg Vorbis nor WAV";
        return nullptr;
    }
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &pcm);
    if (frames < 0 || !pcm) {
        error = "the Ogg Vorbis stream does not decode";
        return nullptr;
    }
    // Vorbis counts frames per channel, so 1000 stereo frames make 2000 floats.
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    for (size_t i = 0; i < out.size(); ++i) out[i] = pcm[i] / 32768.0f;
    // stb_vorbis allocated this buffer with malloc, and the samples have been copied out by now.
    std::free(pcm);
    return std::make_shared<AudioClip>(name, channels, rate, std::move(out));
}

}  // namespace Platform
