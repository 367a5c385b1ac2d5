// muvra-sim's screenshots come from the renderer module it loads on the first picture: a run with a
// folder saves pictures of the board, and the program itself does not load SDL.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/sdl/png/PngFile.h"
#include "support/TempDirectory.h"

// Drives the built simulator from outside, as a child process or through readelf, and judges it by
// its exit code, the picture it leaves on disk and the libraries it is linked to. Both tests first
// check that the binary exists, so a missing build fails with a hint.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// Goes two levels up from the real path of the running test, so <build>/tests/x leads to
// <build>/bin/name.
fs::path Program(const std::string& name) {
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / name;
}

// Takes argv by value because posix_spawn wants mutable, null-terminated pointers, which stay
// valid while the strings live here. argv[0] must be a path, as PATH is not searched. Returns -1
// when the spawn fails or a signal ends the child.
int RunProgram(std::vector<std::string> argv) {
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int code = -1;
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return code;
}

// Expects 32-bit pixels with red in bits 16 to 23. The pitch is in bytes, hence the division by 4;
// white gives 1, black 0.
float Luma(SDL_Surface* s, int x, int y) {
    auto p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    return (0.299f * ((p >> 16) & 0xff) + 0.587f * ((p >> 8) & 0xff) + 0.114f * (p & 0xff)) / 255;
}

}  // namespace

TEST(MuvraSimScreenshots, ARunWithAFolderSavesPicturesOfTheBoard) {
    ASSERT_TRUE(fs::is_regular_file(Program("muvra-sim"))) << "build muvra-sim first";
    MuvraTest::TempDirectory shots;
    ASSERT_EQ(RunProgram({Program("muvra-sim").string(), "run", "--tiles",
                          std::string(MUVRA_SOURCE_DIR) + "/assets/songs/ode_to_joy.bytes", "--passes", "1",
                          "--screenshots", shots.path().string(), "--every", "120"}),
              0);
    const fs::path picture = shots.path() / "frame_000240.png";
    ASSERT_TRUE(fs::is_regular_file(picture));
    std::string error;
    SDL_Surface* s = Platform::LoadPngSurface(picture.string(), &error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, 540);  // half the run's 1080 × 1920 screen
    EXPECT_EQ(s->h, 960);
    // The pale board with dark tiles on it, not an empty picture.
    int pale = 0, ink = 0, total = 0;
    // Every eighth pixel each way gives 68 × 120 = 8160 samples, so more than 2720 must be pale
    // and more than 163 dark.
    for (int y = 0; y < s->h; y += 8)
        for (int x = 0; x < s->w; x += 8, ++total) {
            float l = Luma(s, x, y);
            pale += l > 0.8f;
            ink += l < 0.2f;
        }
    SDL_FreeSurface(s);
    EXPECT_GT(pale, total / 3);
    EXPECT_GT(ink, total / 50);
}

TEST(MuvraSimScreenshots, TheProgramItselfNeedsNoSdl) {
    ASSERT_TRUE(fs::is_regular_file(Program("muvra-sim"))) << "build muvra-sim first";
    std::string command = "readelf -d '" + Program("muvra-sim").string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string needed;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
        if (std::string(line).find("(NEEDED)") != std::string::npos) needed += line;
    pclose(pipe);
    // Has to precede the checks below: an empty list would pass the SDL one without proving
    // anything.
    if (needed.empty()) GTEST_SKIP() << "readelf is not available";
    EXPECT_EQ(needed.find("libSDL2"), std::string::npos) << needed;
    EXPECT_NE(needed.find("libsndfile"), std::string::npos) << needed;  // it still decodes songs
}
