/*
 * Supplies the capture that fails each read and save with a warning, both for a new slot and after
 * a renderer's capture is taken out.
 */
#include "platform/services/ScreenCapture.h"

#include "platform/Log.h"

namespace Platform {
namespace {

class NoScreenCapture : public ScreenCapture {
public:
    std::optional<RgbPicture> ReadPixels(int, int, int, int) override {
        Log::Warning("No renderer to read the screen from");
        return std::nullopt;
    }
    bool SavePng(const RgbPicture&, const std::string& path) override {
        Log::Warning("No picture writer for " + path);
        return false;
    }
};

}  // namespace

ScreenCaptureSlot::ScreenCaptureSlot(World&) : capture_(std::make_shared<NoScreenCapture>()) {}

void ScreenCaptureSlot::Install(std::shared_ptr<ScreenCapture> capture) {
    // The slot lets go of its old capture even on null, yet capture_ stays non-null for capture()
    // to dereference.
    capture_ = capture ? std::move(capture) : std::make_shared<NoScreenCapture>();
}

}  // namespace Platform
