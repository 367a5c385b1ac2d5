#pragma once
// Runs the real `muvra-sim` of this build as a player's device would run the game: a command line, its
// exit, and everything it printed.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/FileText.h"

namespace MuvraTest {

inline std::filesystem::path SimProgram() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "muvra-sim";
}

struct SimOutcome {
    int exitCode = -1;
    bool crashed = false;  // ended by a signal (the shell reports it as 128 + the signal)
    std::string out;       // stdout and stderr together
};

// `arguments` are shell words (quote paths); the output goes through `outFile`.
inline SimOutcome RunSim(const std::string& arguments, const std::filesystem::path& outFile) {
    const std::string command =
        "'" + SimProgram().string() + "' " + arguments + " > '" + outFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    SimOutcome o;
    o.crashed = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) > 128);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadFile(outFile);
    return o;
}

}  // namespace MuvraTest
