/*
 * Files and memory blocks are both opened through libsndfile and then share one decoding loop,
 * which gathers interleaved floats into an AudioClip. Memory input goes through a small set of
 * callbacks that act as a read-only file over the caller's bytes. Failures return null with a
 * reason in the error string.
 */
#include "backends/sdl/audio/SndfileClipLoader.h"

#include <sndfile.h>

#include <cstring>
#include <vector>

namespace Platform {
namespace {

// Half an hour of stereo at 48 kHz: anything longer is not a song we ship.
constexpr sf_count_t kMaxFrames = sf_count_t(48000) * 60 * 30;

// Takes over the open file and closes it on every path.
std::shared_ptr<AudioClip> Decode(SNDFILE* file, const SF_INFO& info, const std::string& name,
                                  std::string& error) {
    if (!file) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.frames > kMaxFrames) {
        error = "unsupported channels, rate or length";
        sf_close(file);
        return nullptr;
    }
    std::vector<float> data;
    // Room for the whole clip at once from the frame count the header gives, so a song is not copied
    // over and over as it grows. Some decoders (MP3, Vorbis) report no or an estimated frame count:
    // read in chunks until the end all the same.
    if (info.frames > 0) data.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // Room for 4096 frames, which is 8192 floats in stereo; libsndfile counts frames here, so
    // sizes are multiplied by the channels.
    std::vector<float> chunk(static_cast<size_t>(4096) * info.channels);
    for (;;) {
        sf_count_t got = sf_readf_float(file, chunk.data(), 4096);
        if (got <= 0) break;
        data.insert(data.end(), chunk.begin(), chunk.begin() + got * info.channels);
        // Checked again while reading because the header's count may be missing or too low; the
        // excess is less than one chunk.
        if (static_cast<sf_count_t>(data.size()) / info.channels > kMaxFrames) {
            error = "too long";
            sf_close(file);
            return nullptr;
        }
    }
    sf_close(file);
    if (data.empty()) {
        error = "no audio in file";
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, info.channels, info.samplerate, std::move(data));
}

// Only a view of the caller's bytes, with a read offset that Seek keeps between 0 and the size.
struct Memory {
    std::span<const uint8_t> bytes;
    sf_count_t offset = 0;
};

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size());
}
// The end itself is a valid position. In 100 bytes, -4 from the end gives 96, while 101 from the
// start returns -1 and leaves the offset unchanged.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->offset + offset : size + offset;
    if (to < 0 || to > size) return -1;
    m->offset = to;
    return to;
}
sf_count_t Read(void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    sf_count_t left = static_cast<sf_count_t>(m->bytes.size()) - m->offset;
    // A request past the end is shortened: 10 bytes wanted at offset 96 of 100 gives 4, and the
    // next read gives 0.
    sf_count_t n = count < left ? count : left;
    if (n > 0) std::memcpy(ptr, m->bytes.data() + m->offset, static_cast<size_t>(n));
    m->offset += n;
    return n;
}
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t Tell(void* user) {
    return static_cast<Memory*>(user)->offset;
}

// "songs/intro.v2.ogg" becomes "intro.v2": only the last extension goes, and only a forward slash
// separates folders.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::shared_ptr<AudioClip> SndfileClipLoader::LoadFile(const std::string& path, std::string& error) {
    // Zeroed because libsndfile expects format 0 when it is to detect the format itself.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, a null argument fetches the error of the failed open.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    return Decode(file, info, BaseName(path), error);
}

std::shared_ptr<AudioClip> SndfileClipLoader::LoadBytes(std::span<const uint8_t> bytes,
                                                        const std::string& name, std::string& error) {
    // libsndfile keeps a pointer to this local, which works because Decode reads everything and
    // closes the file before returning.
    Memory memory{bytes};
    SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    return Decode(file, info, name, error);
}

}  // namespace Platform
