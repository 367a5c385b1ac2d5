/*
 * Loads the renderer module at the first Shoot or Read and forwards picture requests to the C
 * functions found in it. Open runs at most once, and its outcome is kept in screen_: while that is
 * null, each request just reports failure. The screen keeps the size given by the call that opened
 * it.
 */
#include "ScreenshotModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/Log.h"
#include "platform/core/World.h"

namespace MuvraSim {
namespace {
// Beside the program, wherever it was started from.
std::filesystem::path ModulePath() {
    // The error_code form reports a failed lookup without throwing, and the current folder is used
    // then. Otherwise the link names the running program, and its parent is the folder searched.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path(".") : self.parent_path()) / Platform::SCREENSHOT_MODULE_FILE;
}
}  // namespace

ScreenshotModuleLoader::~ScreenshotModuleLoader() {
    if (screen_ && close_) close_(screen_);
    // The module stays loaded: SDL may keep threads or handlers until the process ends.
}

bool ScreenshotModuleLoader::Open(int width, int height) {
    // Set before anything can fail, so a missing module is tried and warned about once, not at
    // each picture.
    tried_ = true;
    const auto path = ModulePath();
    // RTLD_NOW makes unresolved symbols fail here, where they become a warning, and not at a later
    // call.
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
        const char* why = dlerror();
        Platform::Log::Warning("Screenshots unavailable: " + std::string(why ? why : path.string()));
        return false;
    }
    auto open = reinterpret_cast<decltype(&MuvraScreenOpen)>(dlsym(module_, "MuvraScreenOpen"));
    shoot_ = reinterpret_cast<decltype(&MuvraScreenShoot)>(dlsym(module_, "MuvraScreenShoot"));
    close_ = reinterpret_cast<decltype(&MuvraScreenClose)>(dlsym(module_, "MuvraScreenClose"));
    read_ = reinterpret_cast<decltype(&MuvraScreenRead)>(dlsym(module_, "MuvraScreenRead"));
    save_ = reinterpret_cast<decltype(&MuvraScreenSave)>(dlsym(module_, "MuvraScreenSave"));
    // All five functions are required before a screen is opened, so the other methods need to test
    // only screen_.
    if (!open || !shoot_ || !close_ || !read_ || !save_) {
        Platform::Log::Warning("Screenshots unavailable: " + path.string() + " is not the screenshot module");
        return false;
    }
    screen_ = open(width, height);
    if (!screen_) Platform::Log::Warning("Screenshots unavailable: the software renderer did not start");
    return screen_ != nullptr;
}

bool ScreenshotModuleLoader::Shoot(Platform::World& world, int width, int height, const std::string& path) {
    if (!tried_) Open(width, height);
    return screen_ && shoot_(screen_, &world, path.c_str());
}

std::optional<Platform::RgbPicture> ScreenshotModuleLoader::Read(Platform::World& world, int x, int y,
                                                                 int width, int height) {
    if (!tried_) Open(world.screenWidth(), world.screenHeight());
    Platform::RgbPicture picture;
    if (!screen_ || !read_(screen_, &world, x, y, width, height, &picture)) return std::nullopt;
    return picture;
}

bool ScreenshotModuleLoader::Save(const Platform::RgbPicture& picture, const std::string& path) {
    // Doesn't open the module itself: a Shoot or Read must have opened the screen first, or this
    // returns false.
    return screen_ && save_(screen_, &picture, path.c_str());
}

}  // namespace MuvraSim
