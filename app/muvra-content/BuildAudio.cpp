#include "BuildAudio.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace MuvraContent {
namespace fs = std::filesystem;

int RunTool(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ToolExists(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        if (::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

namespace {

// The tool writes a temporary file; only a complete one is renamed into place.
bool Finish(const fs::path& partial, const std::string& target, int code, const char* tool,
            std::string* error) {
    std::error_code ec;
    if (code != 0 || !fs::is_regular_file(partial, ec) || fs::file_size(partial, ec) == 0) {
        if (error) *error = std::string(tool) + (code < 0 ? " could not be started" : " failed");
        fs::remove(partial, ec);
        return false;
    }
    fs::rename(partial, target, ec);
    if (ec && error) *error = "cannot rename into " + target + ": " + ec.message();
    return !ec;
}

}  // namespace

bool RenderWav(const std::string& midi, const std::string& wav, const std::string& soundFont,
               std::string* error) {
    fs::path partial = wav + ".part.wav";
    int code = RunTool({"fluidsynth", "-ni", "-q", "-g", "0.7", "-F", partial.string(), "-T", "wav", "-r",
                        "44100", soundFont, midi});
    return Finish(partial, wav, code, "fluidsynth", error);
}

bool EncodeOgg(const std::string& wav, const std::string& ogg, unsigned serial, std::string* error) {
    fs::path partial = ogg + ".part.ogg";
    int code =
        RunTool({"oggenc", "-Q", "-q", "4", "--serial", std::to_string(serial), "-o", partial.string(), wav});
    return Finish(partial, ogg, code, "oggenc", error);
}

}  // namespace MuvraContent
