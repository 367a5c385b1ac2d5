#pragma once
// muvra-sim's screenshots through the renderer module, loaded on the first picture asked for: a run
// that takes none never loads SDL. A missing module is one warning and a run without pictures.
#include <string>

#include "backends/sdl/render/ScreenshotModule.h"

namespace MuvraSim {

class ScreenshotModuleLoader {
public:
    ~ScreenshotModuleLoader();
    // Opens the module and a screen of `width` × `height` on the first call; false when either fails.
    bool Shoot(Platform::World& world, int width, int height, const std::string& path);

private:
    bool Open(int width, int height);

    void* module_ = nullptr;
    MuvraScreen* screen_ = nullptr;
    bool tried_ = false;
    decltype(&MuvraScreenShoot) shoot_ = nullptr;
    decltype(&MuvraScreenClose) close_ = nullptr;
};

}  // namespace MuvraSim
