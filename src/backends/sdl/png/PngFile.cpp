/*
 * Pictures pass between PNG files and SDL surfaces in one fixed 32-bit layout, so libpng reads and
 * writes the surface's pixels directly, without a buffer between.
 */
#include "backends/sdl/png/PngFile.h"

#include <png.h>

#include <cstring>

namespace Platform {
namespace {
// SDL's ARGB8888 lies in memory as B, G, R, A on the little-endian machines we build for; libpng's
// BGRA names the same byte order.
constexpr Uint32 kSurfaceFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr png_uint_32 kPngFormat = PNG_FORMAT_BGRA;

// Callers may pass no error string; otherwise the text is copied, so it outlives the png_image it
// came from.
void Fail(std::string* error, const char* what) {
    if (error) *error = what;
}
}  // namespace

SDL_Surface* LoadPngSurface(const std::string& file, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        Fail(error, image.message);
        return nullptr;
    }
    // Set after the header is read, which fills in the file's own format; libpng then converts
    // grey, palette or opaque pictures to this one.
    image.format = kPngFormat;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, kSurfaceFormat);
    if (!surface) {
        // Needed only on this path, since png_image_finish_read releases libpng's state itself,
        // whether it succeeds or fails.
        png_image_free(&image);
        Fail(error, SDL_GetError());
        return nullptr;
    }
    SDL_LockSurface(surface);
    const bool read = png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr) != 0;
    SDL_UnlockSurface(surface);
    if (!read) {
        Fail(error, image.message);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The caller owns the surface and frees it with SDL_FreeSurface.
    return surface;
}

bool SavePngSurface(SDL_Surface* surface, const std::string& file, std::string* error) {
    if (!surface) {
        Fail(error, "no picture");
        return false;
    }
    // Another format is converted into a temporary copy, leaving the caller's surface as it was;
    // the comparison at the end frees only that copy.
    SDL_Surface* argb = surface->format->format == kSurfaceFormat
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, kSurfaceFormat, 0);
    if (!argb) {
        Fail(error, SDL_GetError());
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(argb->w);
    image.height = static_cast<png_uint_32>(argb->h);
    image.format = kPngFormat;
    SDL_LockSurface(argb);
    const bool written =
        png_image_write_to_file(&image, file.c_str(), 0, argb->pixels, argb->pitch, nullptr) != 0;
    SDL_UnlockSurface(argb);
    if (!written) Fail(error, image.message);
    png_image_free(&image);
    if (argb != surface) SDL_FreeSurface(argb);
    return written;
}

}  // namespace Platform
