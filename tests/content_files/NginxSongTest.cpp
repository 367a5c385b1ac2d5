// The game against nginx serving cdn/, as production serves it with any static HTTP server: a first run
// downloads the catalogue and a song through it and plays the song.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/NginxServer.h"
#include "support/TempDirectory.h"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn below so the
// child runs with the test's own environment.
extern char** environ;

namespace {
namespace fs = std::filesystem;

TEST(NginxSong, ASongDownloadedFromNginxPlays) {
    const fs::path cdn = fs::path(MUVRA_SOURCE_DIR) / "cdn";
    // The content is a build product of its own, so its absence skips the test, while a missing
    // muvra-sim below fails it.
    if (!fs::exists(cdn / "songs" / "canon_in_d.ogg"))
        GTEST_SKIP() << "cdn/songs/ has not been made (cmake --build --preset debug makes the content)";
    const fs::path sim = fs::path(MUVRA_BINARY_DIR) / "bin" / "muvra-sim";
    ASSERT_TRUE(fs::is_regular_file(sim)) << "build muvra-sim first";
    MuvraTest::NginxServer nginx;
    std::string error;
    ASSERT_TRUE(nginx.Start(cdn, &error)) << error;

    MuvraTest::TempDirectory data;
    const std::string out = (data.path() / "out.txt").string();
    std::vector<std::string> argv{sim.string(), "run",           "--song",   "canon_in_d",
                                  "--content",  nginx.BaseUrl(), "--data",   data.str() + "/data",
                                  "--bot",      "perfect",       "--passes", "1"};
    std::vector<char*> raw;
    // The pointers lead into the strings of argv, so argv must not change or go away until the
    // spawn; posix_spawn finds the end of the list by the null.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in the order they were added: stdout already points at out.txt here, so
    // stderr joins it. Added before the open, this would copy the test's own stdout instead.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waiting for the exit means the output file is finished before it is read.
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
    EXPECT_NE(text.str().find("download 100%"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("audio decoded"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"endReason\":\"passes\""), std::string::npos) << text.str();
    const std::string log = nginx.AccessLog();
    // The output alone would not show where the song came from; nginx's own log proves that these
    // files were requested from it and answered with 200.
    for (const char* request :
         {"\"GET /store.csv HTTP/1.1\" 200", "\"GET /songs/canon_in_d.ogg HTTP/1.1\" 200",
          "\"GET /songs/canon_in_d.bytes HTTP/1.1\" 200"})
        EXPECT_NE(log.find(request), std::string::npos) << request << " not in nginx's log:\n" << log;
}

}  // namespace
