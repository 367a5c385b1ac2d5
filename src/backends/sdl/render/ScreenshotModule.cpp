#include "backends/sdl/render/ScreenshotModule.h"

#include <memory>

#include "backends/sdl/render/Offscreen.h"

struct MuvraScreen {
    std::unique_ptr<Platform::Offscreen> offscreen;
};

extern "C" {

MuvraScreen* MuvraScreenOpen(int width, int height) {
    auto screen = std::make_unique<MuvraScreen>();
    screen->offscreen = std::make_unique<Platform::Offscreen>(width, height);
    if (!screen->offscreen->ok()) return nullptr;
    return screen.release();
}

bool MuvraScreenShoot(MuvraScreen* screen, Platform::World* world, const char* path) {
    if (!screen || !world || !path) return false;
    screen->offscreen->Render(*world);
    return screen->offscreen->SavePng(path);
}

void MuvraScreenClose(MuvraScreen* screen) {
    delete screen;
}

}  // extern "C"
