// muvra-sim against a content server serving the shipped cdn/: the first run downloads the catalogue
// and the song and plays it; a second run with the same data directory asks the server only for the
// version file, as every start does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "backends/http/ContentServer.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

// Finds a program relative to the running test, whatever the working directory: a test at
// /b/tests/flow gives /b/bin/muvra-sim for that name. canonical resolves the /proc link first, and
// throws if it cannot.
fs::path Program(const std::string& name) {
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / name;
}

struct Outcome {
    // Stays -1 when the program could not be started, and is set to -1 when it did not exit
    // normally, so neither case can pass for exit code 0.
    int exitCode = -1;
    std::string out;
};

// Runs one program to its end and returns its exit code with what it wrote to stdout. The child
// writes to outFile rather than to a pipe, so long output cannot block it while the parent sits in
// waitpid.
Outcome RunTool(const std::string& program, const std::string& command, const std::vector<std::string>& args,
                const fs::path& outFile) {
    std::vector<std::string> argv{Program(program).string(), command};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Error output is dropped, so Outcome.out holds stdout only. The mode is 0 because nothing is
    // created here.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // WEXITSTATUS has a meaning only after a normal exit; a child ended by a signal reports
        // -1.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outFile);
    std::stringstream s;
    s << in.rdbuf();
    outcome.out = s.str();
    return outcome;
}

class SongDownloadFlow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(Program("muvra-sim"))) << "build muvra-sim first";
        ASSERT_TRUE(fs::is_regular_file(Program("muvra-content"))) << "build muvra-content first";
        std::random_device r;
        // The random number keeps test processes that run at the same time out of each other's
        // data.
        folder = fs::temp_directory_path() / ("muvra-flow-" + std::to_string(r()));
        fs::create_directories(folder);
        // Set before Start so that the first request is already recorded. The callback runs on a
        // server thread, hence the lock around requests.
        server.SetRequestLog([this](const std::string& line) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                requests.push_back(line);
            }
            // Notified after the lock is released, so a woken waiter can take the mutex at once.
            logged.notify_all();
        });
        // Port 0 asks the system for any free port; BaseUrl() then gives the address that Run
        // passes on.
        ASSERT_GT(server.Start(0), 0);
    }
    void TearDown() override {
        // The log callback uses the mutex, the condition variable and the list, which are declared
        // after server and so destroyed before it. The server therefore has to stop here, while
        // they still exist. A test may have stopped it already.
        server.Stop();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        fs::remove_all(folder, ec);
    }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    // The server logs a request on its own thread once the answer is out, so a line may come a little
    // after the program that asked has ended: waits for the first `count` lines (10 s at most).
    std::vector<std::string> RequestsOnceLogged(size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is checked before the first wait, so lines that are already there cost no
        // time. On a timeout the shorter list is returned, and the caller's own checks then fail.
        logged.wait_for(lock, std::chrono::seconds(10), [&] { return requests.size() >= count; });
        return requests;
    }
    // Each run within a test uses the same data directory, which lets a second run find what the
    // first one stored. out.txt is overwritten each time, so an Outcome holds its own run only.
    Outcome Run(const std::string& storeID) {
        return RunTool("muvra-sim", "run",
                       {"--song", storeID, "--content", server.BaseUrl(), "--data",
                        (folder / "data").string(), "--bot", "perfect", "--passes", "1"},
                       folder / "out.txt");
    }
    // Imports into the data directory that Run reads, so an imported song can be played by its ID
    // right after.
    Outcome Import(const std::vector<std::string>& args) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--data", (folder / "data").string()});
        return RunTool("muvra-content", "import", all, folder / "import.txt");
    }

    fs::path folder;
    Backends::ContentServer server{std::string(MUVRA_SOURCE_DIR) + "/cdn"};
    std::mutex mutex;
    std::condition_variable logged;
    std::vector<std::string> requests;
};

TEST_F(SongDownloadFlow, FirstRunDownloadsAndPlaysTheSecondAsksOnlyForTheVersionFile) {
    Outcome first = Run("canon_in_d");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_NE(first.out.find("download 100%"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("song canon_in_d version 1"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("audio decoded"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\"endReason\":\"passes\""), std::string::npos) << first.out;
    // Four lines are expected from a first run: the version file, the catalogue, the audio and the
    // tiles. Waiting for them keeps a late line from being counted for the second run.
    const std::vector<std::string> fetched = RequestsOnceLogged(4);
    std::string all;
    for (auto& line : fetched) all += line + "\n";
    for (const char* path : {"GET /version.txt 200", "GET /store.csv 200", "GET /songs/canon_in_d.ogg 200",
                             "GET /songs/canon_in_d.bytes 200"})
        EXPECT_NE(all.find(path), std::string::npos) << path << " not requested:\n" << all;

    Outcome second = Run("canon_in_d");
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_NE(second.out.find("\"endReason\":\"passes\""), std::string::npos);
    // Stopped, the server has finished every answer and logged it: nothing can come later.
    server.Stop();
    const std::vector<std::string> all2 = Requests();
    ASSERT_GE(all2.size(), fetched.size());
    // Cuts off the lines of the first run: with 4 fetched and 5 in the whole log, one line is
    // left, the second run's.
    std::vector<std::string> again(all2.begin() + fetched.size(), all2.end());
    ASSERT_EQ(again.size(), 1u) << "the second run asked the server again";
    // rfind with position 0 matches only at the start of the line, so this is a starts-with check.
    EXPECT_EQ(again[0].rfind("GET /version.txt 200", 0), 0u) << again[0];
}

// An unknown ID has to end with exit code 2 and leave no "state" in the output, so a failure
// cannot be taken for a played song.
TEST_F(SongDownloadFlow, ASongTheCatalogueDoesNotHaveFailsWithoutPlaying) {
    Outcome run = Run("no_such_song");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out.find("\"state\""), std::string::npos);
}

// A player's single-track MIDI file (tiles from its only track) with its own audio or with music
// rendered from it: it plays from the device, and the server is asked only for the catalogue.
TEST_F(SongDownloadFlow, ImportedOwnSongsPlayFromTheDevice) {
    const std::string layout = (fs::path(MUVRA_SOURCE_DIR) / "assets" / "midi" / "background.mid").string();
    const std::string audio = (fs::path(MUVRA_SOURCE_DIR) / "assets" / "sounds" / "sfx_results.wav").string();
    Outcome imported = Import({layout, "--title", "Evening Tune", "--audio", audio});
    ASSERT_EQ(imported.exitCode, 0) << imported.out;
    EXPECT_NE(imported.out.find("my_evening_tune"), std::string::npos) << imported.out;
    // Importing the same title again replaces the song under the same ID, made from the title
    // ("Evening Tune" gives my_evening_tune), and raises its version to 2. The run below has to
    // play that second version.
    Outcome again = Import({layout, "--title", "Evening Tune", "--audio", audio});
    EXPECT_NE(again.out.find("version 2"), std::string::npos) << again.out;

    Outcome run = Run("my_evening_tune");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("song my_evening_tune version 2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"endReason\":\"passes\""), std::string::npos) << run.out;
    // Requests for the catalogue are allowed; one below /songs/ would mean that the sim looked for
    // the imported song on the server.
    for (const std::string& line : Requests()) EXPECT_EQ(line.find("/songs/"), std::string::npos) << line;

    // Without --audio the music is rendered from the MIDI file itself.
    Outcome rendered = Import({layout, "--title", "Rendered"});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.out;
    const fs::path mine = folder / "data" / "mysongs";
    // Either audio format is accepted for the rendered music, while the tile file must be there in
    // any case.
    EXPECT_TRUE(fs::is_regular_file(mine / "my_rendered.ogg") ||
                fs::is_regular_file(mine / "my_rendered.wav"));
    EXPECT_TRUE(fs::is_regular_file(mine / "my_rendered.bytes"));

    // The sound file stands where the MIDI file belongs, so there are no tiles to read from it.
    Outcome noTiles = Import({audio});
    EXPECT_EQ(noTiles.exitCode, 2) << "a file that is no MIDI file is refused";
}

}  // namespace
