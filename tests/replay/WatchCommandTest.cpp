// `muvra --replay FILE` refuses, before the game starts and with the reason, a file it cannot play.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/TempDirectory.h"

namespace {

// An exit code of -1 stands for a program that could not be started or did not exit by itself,
// which no real exit status can be mistaken for.
struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome RunMuvra(const std::string& arguments) {
    // The data folder does not exist, so the player's own files stay out of the test. Errors are
    // sent to standard output because popen reads only that.
    const std::string command = "MUVRA_DATA_DIR=/nonexistent-muvra-data " + std::string(MUVRA_BINARY_DIR) +
                                "/bin/muvra " + arguments + " 2>&1";
    Outcome o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) o.output += buffer;
    // pclose gives a wait status and not the exit code: on Linux, exit 2 arrives as 512 and has to
    // be unpacked.
    const int status = ::pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

TEST(WatchCommand, AFileThatIsNotAWholeReplayIsRefusedWithItsReason) {
    MuvraTest::TempDirectory folder;
    const std::string notReplay = (folder.path() / "song.mvr").string();
    // Starts with the replay's own mark, so the refusal has to come from what follows it.
    std::ofstream(notReplay, std::ios::binary) << "MVRP this is not a replay";
    const struct {
        std::string file;
        std::string said;
    } cases[] = {
        {notReplay, "is refused"},
        {(folder.path() / "missing.mvr").string(), "cannot read the replay"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunMuvra("--headless --replay '" + c.file + "'");
        EXPECT_EQ(o.exitCode, 2) << c.file << ": " << o.output;
        EXPECT_NE(o.output.find(c.said), std::string::npos) << o.output;
    }
}

}  // namespace
