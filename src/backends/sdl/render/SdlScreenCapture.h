#pragma once
// Reads back the renderer's last frame: the game's part of the output (letterboxing left out), with the
// game's screen points (origin at the lower left). At the end of a frame, before it is presented, that
// is exactly what is on screen, in the window or in the software renderer's surface.
#include "platform/services/ScreenCapture.h"

namespace Platform {

class SdlRenderer;

class SdlScreenCapture : public ScreenCapture {
public:
    explicit SdlScreenCapture(SdlRenderer& renderer) : renderer_(renderer) {}
    std::optional<RgbPicture> ReadPixels(int x, int y, int width, int height) override;
    bool SavePng(const RgbPicture& picture, const std::string& path) override;

private:
    SdlRenderer& renderer_;
};

}  // namespace Platform
