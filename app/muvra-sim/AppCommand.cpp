// muvra-sim app: the whole game headless from its first scene, driven by a script (or run until the
// landing screen opens when no script is given).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"
#include "ScreenshotModuleLoader.h"
#include "backends/local/FlockDataFolderLock.h"
#include "desktop/HeadlessGame.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptRunner.h"
#include "platform/services/ScreenCapture.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"

namespace MuvraSim {
namespace {

// A shared score card read from the screen as the renderer module draws it at that moment: the same
// frame the card's routine waited for, since nothing moves between the frame's end and the read.
class ModuleCapture : public Platform::ScreenCapture {
public:
    ModuleCapture(ScreenshotModuleLoader& screen, Platform::World& world) : screen_(screen), world_(world) {}
    std::optional<Platform::RgbPicture> ReadPixels(int x, int y, int width, int height) override {
        return screen_.Read(world_, x, y, width, height);
    }
    bool SavePng(const Platform::RgbPicture& picture, const std::string& path) override {
        return screen_.Save(picture, path);
    }

private:
    ScreenshotModuleLoader& screen_;
    Platform::World& world_;
};

constexpr const char* USAGE =
    "app [--content URL] [--cloud URL] [--data DIR] [--offline] [--seed S] [--aspect W:H] [--script FILE] "
    "[--screenshots DIR] [--verbose]";

int Fail(const std::string& message) {
    std::fprintf(stderr, "muvra-sim app: %s\n", message.c_str());
    return 2;
}

template <class T>
bool Number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

int Run(const std::vector<std::string>& args) {
    Backends::HeadlessGame::Options o;
    std::string scriptPath;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--content") {
            if (!value(o.content)) return Fail("--content needs a URL");
        } else if (flag == "--cloud") {
            if (!value(o.cloud)) return Fail("--cloud needs a URL");
        } else if (flag == "--data") {
            if (!value(o.data)) return Fail("--data needs a folder");
        } else if (flag == "--offline") {
            o.offline = true;
        } else if (flag == "--seed") {
            if (!value(v) || !Number(v, o.seed)) return Fail("--seed needs a whole number");
        } else if (flag == "--aspect") {
            size_t colon = 0;
            if (!value(v) || (colon = v.find(':')) == std::string::npos ||
                !Number(v.substr(0, colon), o.aspectW) || !Number(v.substr(colon + 1), o.aspectH) ||
                !(o.aspectW >= 1 && o.aspectH >= 1 && o.aspectW <= 100 && o.aspectH <= 100 &&
                  o.aspectH / o.aspectW <= 10))
                return Fail("--aspect needs W:H, e.g. 9:16");
        } else if (flag == "--script") {
            if (!value(scriptPath)) return Fail("--script needs a file");
        } else if (flag == "--screenshots") {
            if (!value(o.screenshots)) return Fail("--screenshots needs a folder");
        } else if (flag == "--verbose") {
            Platform::Log::SetConsoleLevel(Platform::LogLevel::Information);
        } else {
            return Fail("unknown option " + flag + "\nusage: muvra-sim " + USAGE);
        }
    }

    std::string script;
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) return Fail("cannot read " + scriptPath);
        std::stringstream text;
        text << in.rdbuf();
        script = text.str();
        std::string error;
        if (Platform::ScriptRunner::Parse(script, &error).empty()) return Fail(scriptPath + ": " + error);
    }

    // One game per data folder; the lock lasts as long as the command.
    if (!o.data.empty()) Platform::Storage::SetWritablePath(o.data);
    Platform::FlockDataFolderLock folderLock;
    std::string lockError;
    if (!folderLock.Claim(Platform::Storage::WritablePath(), &lockError)) {
        if (folderLock.inUseElsewhere()) {
            std::fprintf(stderr, "muvra-sim app: %s; close it first\n", lockError.c_str());
            return 1;
        }
        // Not writable: the game starts, and its splash says what is wrong (as the game does).
        std::fprintf(stderr, "muvra-sim app: %s; the data folder cannot be written\n", lockError.c_str());
    }
    // The saves still on their way land before the folder is let go.
    struct LandSaves {
        ~LandSaves() { Platform::FileWriter::Flush(); }
    } landSaves;

    // Pictures through the renderer module, loaded at the first screenshot a script asks for.
    ScreenshotModuleLoader screen;
    o.shoot = [&screen](Platform::World& world, const std::string& path, std::string& error) {
        if (screen.Shoot(world, world.screenWidth(), world.screenHeight(), path)) return true;
        error = "the renderer module did not draw it";
        return false;
    };
    o.capture = [&screen](Platform::World& world) -> std::shared_ptr<Platform::ScreenCapture> {
        return std::make_shared<ModuleCapture>(screen, world);
    };
    Backends::HeadlessGame game(o);
    // The saves land behind the frames, as in the window game: a tour's trace shows where they go.
    game.host().SetLandSavesEachFrame(false);
    if (script.empty()) {
        // No script: the start, as far as the landing screen.
        // On a first launch nobody is there to choose: the simulated player logs in as a guest.
        game.RunUntilScene("NewSplashScreen", 5);
        game.Run(0.5);
        std::string why;
        if (game.IsShown("guestButton") && game.Tap("guestButton", why))
            std::printf("a simulated player logs in as a guest\n");
        const bool landed = game.RunUntilScene("Landing", 120);
        std::printf("%s after %.2f s of game time\n",
                    landed ? "Landing" : ("still " + game.CurrentScene()).c_str(), game.gameSeconds());
        return landed ? 0 : 1;
    }
    Platform::ScriptRunner runner(game);
    return runner.RunText(script);
}

const bool registered = RegisterCommand({"app", USAGE, Run});

}  // namespace
}  // namespace MuvraSim
