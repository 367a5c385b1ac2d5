/*
 * Copies a rectangle of the drawn frame into a tightly packed RGB picture, and writes such
 * pictures to disk as PNG. Both report failure through their result and a warning in the log.
 */
#include "backends/sdl/render/SdlScreenCapture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "backends/sdl/render/SdlRenderer.h"
#include "platform/Log.h"

namespace Platform {

std::optional<RgbPicture> SdlScreenCapture::ReadPixels(int x, int y, int width, int height) {
    // A frame that showed nothing new was not drawn: what is read must be what is on screen.
    renderer_.DrawSkippedFrame();
    const SDL_Rect area = renderer_.area();
    // Clip to the game's screen in its own coordinates, then turn the lower-left origin into SDL's
    // upper-left one and move into the output.
    int left = std::max(0, x), bottom = std::max(0, y);
    // What lies outside the area is cut off, so the picture can be smaller than asked; callers
    // must go by its own width and height.
    int right = std::min(area.w, x + width), top = std::min(area.h, y + height);
    if (right <= left || top <= bottom) {
        Log::Warning("Nothing of the asked rectangle is on screen");
        return std::nullopt;
    }
    // In an area 960 high, a rectangle from y = 20 with height 50 has its top at 70, and so starts
    // 890 rows down.
    SDL_Rect rect{area.x + left, area.y + (area.h - top), right - left, top - bottom};
    RgbPicture picture;
    picture.width = rect.w;
    picture.height = rect.h;
    picture.rgb.resize(static_cast<size_t>(rect.w) * rect.h * 3);
    if (SDL_RenderReadPixels(renderer_.sdl(), &rect, SDL_PIXELFORMAT_RGB24, picture.rgb.data(), rect.w * 3) !=
        0) {
        Log::Warning(std::string("Could not read the screen: ") + SDL_GetError());
        return std::nullopt;
    }
    return picture;
}

// The byte count must match exactly, since the PNG writer reads height rows of width * 3 bytes
// without knowing where the buffer ends.
bool SdlScreenCapture::SavePng(const RgbPicture& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3) {
        Log::Warning("Not a picture to write to " + path);
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself: without the folder, the write below fails and is
    // logged.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Written beside the target and renamed when complete, so a failed write leaves an older
    // picture at the path untouched.
    std::string temp = path + ".tmp";
    png_image image;
    // libpng requires the structure to be zeroed and its version set before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    bool written =
        png_image_write_to_file(&image, temp.c_str(), 0, picture.rgb.data(), picture.width * 3, nullptr) != 0;
    if (!written) Log::Warning("Picture not written to " + path + ": " + image.message);
    png_image_free(&image);
    if (!written) {
        std::remove(temp.c_str());
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) Log::Warning("Picture not moved into place at " + path + ": " + ec.message());
    return !ec;
}

}  // namespace Platform
