#pragma once
// Reads back what the renderer drew last: a rectangle of the screen as an RGB picture, and the picture
// as a PNG file. Asked at the end of a frame, after rendering, it gives what is on screen. A World
// reaches it as a World service (world.Service<ScreenCaptureSlot>()); without a renderer there is
// nothing to read and every read fails.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class World;

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel, rows from the top
};

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Screen pixels with the origin at the lower left (as the camera's screen points), clipped to the
    // screen; nothing when no part of it is on screen or nothing can be read.
    virtual std::optional<RgbPicture> ReadPixels(int x, int y, int width, int height) = 0;
    // Written whole under a temporary name, then renamed into place; false (and a warning) on failure.
    virtual bool SavePng(const RgbPicture& picture, const std::string& path) = 0;
};

class ScreenCaptureSlot {
public:
    explicit ScreenCaptureSlot(World&);
    ScreenCapture& capture() const { return *capture_; }
    // A null capture puts back the one that reads nothing (a renderer that goes away takes its own).
    void Install(std::shared_ptr<ScreenCapture> capture);

private:
    std::shared_ptr<ScreenCapture> capture_;
};

}  // namespace Platform
