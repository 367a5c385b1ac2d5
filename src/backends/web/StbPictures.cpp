// PNG pictures in the browser build, read and written by stb_image: the same calls the desktop's
// libpng code answers (backends/sdl/png), so the renderer loads posters and run-time pictures alike.
#include <cstring>
#include <string>
#include <vector>

#include "backends/sdl/png/PngFile.h"
#include "backends/sdl/png/PngImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <fstream>
#include <iterator>

namespace Platform {
namespace {
// A poster is a few hundred pixels a side, and a header can claim anything.
constexpr int kMaxSide = 8192;

// Decodes in two passes: the header alone, to learn the size, then the pixels. `out` is written
// only once both have succeeded.
bool DecodeRgba(const uint8_t* bytes, size_t size, DecodedPicture& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG";
        return false;
    }
    // Checked before the pixels are decoded, so a huge claimed size costs no memory. The largest
    // picture let through, 8192 x 8192, takes 8192 * 8192 * 4 = 268435456 bytes.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " refused";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` still reports the file's own
    // count, so it must not be used to step through the pixels.
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}
}  // namespace

bool PngImageDecoder::Decode(std::span<const uint8_t> bytes, DecodedPicture& out, std::string& error) const {
    if (bytes.empty()) {
        error = "no bytes";
        return false;
    }
    return DecodeRgba(bytes.data(), bytes.size(), out, error);
}

// Returns a new surface that the caller must free, or null with the reason in `error` when that
// pointer is given.
SDL_Surface* LoadPngSurface(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file;
        return nullptr;
    }
    // stb_image is built without file access here, so the file is read whole and decoded from
    // memory.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedPicture picture;
    std::string why;
    if (!DecodeRgba(bytes.data(), bytes.size(), picture, why)) {
        if (error) *error = why;
        return nullptr;
    }
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (size_t i = 0; i < static_cast<size_t>(picture.width) * picture.height; ++i) {
        const uint8_t* p = &picture.rgba[i * 4];
        // Packs RGBA bytes into one ARGB number: opaque red, bytes 255 0 0 255, becomes
        // 0xFFFF0000.
        px[i] = Uint32{p[3]} << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | p[2];
    }
    return s;
}

bool SavePngSurface(SDL_Surface* surface, const std::string& file, std::string* error) {
    // On a little-endian machine this format lies in memory as R, G, B, A, the byte order
    // stb_image_write expects. The conversion makes a copy, so the caller's surface is unchanged.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) {
        if (error) *error = "cannot convert the picture";
        return false;
    }
    // The surface's pitch goes along as the row stride, since rows may be longer than width * 4. A
    // result of 0 means failure.
    const bool ok = stbi_write_png(file.c_str(), rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch) != 0;
    SDL_FreeSurface(rgba);
    if (!ok && error) *error = "cannot write " + file;
    return ok;
}

}  // namespace Platform
