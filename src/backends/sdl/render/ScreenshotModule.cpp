/*
 * Offers the offscreen renderer through plain C entry points around an opaque handle. Open makes
 * the handle and Close deletes it; Shoot and Read each draw the World afresh, while Save writes a
 * picture that was read earlier and draws nothing.
 */
#include "backends/sdl/render/ScreenshotModule.h"

#include <memory>

#include "backends/sdl/render/Offscreen.h"
#include "backends/sdl/render/SdlScreenCapture.h"

// The capture is built on the offscreen's renderer, so it is declared second and destroyed first.
struct MuvraScreen {
    std::unique_ptr<Platform::Offscreen> offscreen;
    std::unique_ptr<Platform::SdlScreenCapture> capture;
};

extern "C" {

MuvraScreen* MuvraScreenOpen(int width, int height) {
    auto screen = std::make_unique<MuvraScreen>();
    screen->offscreen = std::make_unique<Platform::Offscreen>(width, height);
    // On this return the unique_ptr frees the half-made screen, so the caller has nothing to
    // close.
    if (!screen->offscreen->ok()) return nullptr;
    screen->capture = std::make_unique<Platform::SdlScreenCapture>(screen->offscreen->renderer());
    return screen.release();
}

bool MuvraScreenShoot(MuvraScreen* screen, Platform::World* world, const char* path) {
    if (!screen || !world || !path) return false;
    screen->offscreen->Render(*world);
    return screen->offscreen->SavePng(path);
}

bool MuvraScreenRead(MuvraScreen* screen, Platform::World* world, int x, int y, int width, int height,
                     Platform::RgbPicture* picture) {
    if (!screen || !world || !picture) return false;
    screen->offscreen->Render(*world);
    auto read = screen->capture->ReadPixels(x, y, width, height);
    if (!read) return false;
    *picture = std::move(*read);
    return true;
}

bool MuvraScreenSave(MuvraScreen* screen, const Platform::RgbPicture* picture, const char* path) {
    return screen && picture && path && screen->capture->SavePng(*picture, path);
}

void MuvraScreenClose(MuvraScreen* screen) {
    delete screen;
}

}  // extern "C"
