#pragma once
// muvra-sim's screenshots through the renderer module, loaded on the first picture asked for: a run
// that takes none never loads SDL. A missing module is one warning and a run without pictures.
#include <optional>
#include <string>

#include "backends/sdl/render/ScreenshotModule.h"
#include "platform/services/ScreenCapture.h"

namespace MuvraSim {

class ScreenshotModuleLoader {
public:
    ~ScreenshotModuleLoader();
    // Opens the module and a screen of `width` × `height` on the first call; false when either fails.
    bool Shoot(Platform::World& world, int width, int height, const std::string& path);
    // A rectangle of the World as drawn now, and that picture as a PNG: a shared card's capture.
    std::optional<Platform::RgbPicture> Read(Platform::World& world, int x, int y, int width, int height);
    bool Save(const Platform::RgbPicture& picture, const std::string& path);

private:
    bool Open(int width, int height);

    void* module_ = nullptr;
    MuvraScreen* screen_ = nullptr;
    bool tried_ = false;
    decltype(&MuvraScreenShoot) shoot_ = nullptr;
    decltype(&MuvraScreenClose) close_ = nullptr;
    decltype(&MuvraScreenRead) read_ = nullptr;
    decltype(&MuvraScreenSave) save_ = nullptr;
};

}  // namespace MuvraSim
