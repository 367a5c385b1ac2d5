// The game screen's flows, each a script run by the real `muvra-sim app` against the project's content
// served over HTTP on loopback, in a fresh data folder, at 9:16 and at 9:19.5. Their screenshots are
// kept under the build's screens/game/ for a person to look at.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backends/http/ContentServer.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

using MuvraTest::ReadFile;

namespace fs = std::filesystem;

namespace {

struct GameFlow {
    const char* name;
    const char* script;
    const char* aspect;
    const char* faultPath;  // a request path the server answers with `fault`, once; empty: none
    // Text the app's output must contain, so that a clean exit alone does not pass the flow.
    const char* outputHas;
    // Read only when `faultPath` is not empty. It stands last so that rows content with the
    // default can leave it out.
    const char* fault = "drop:0.5";
};

class GameFlows : public testing::TestWithParam<GameFlow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(sim)) << "build muvra-sim first";
        // The songs are generated content, so a checkout without them skips the flows instead of
        // failing them.
        if (!fs::exists(cdn / "songs" / "canon_in_d.ogg"))
            GTEST_SKIP() << "cdn/songs/ has not been made (cmake --build --preset debug makes the content)";
        const GameFlow& flow = GetParam();
        if (*flow.faultPath) {
            server.SetFault(flow.faultPath, *Backends::ContentServer::Fault::Parse(flow.fault));
            // The server is back after the first broken answer.
            server.SetRequestLog([this, path = std::string(flow.faultPath)](const std::string& line) {
                // Runs while the test's own thread is blocked in std::system, hence the atomic
                // flag. exchange returns the old value, so only the first matching request clears
                // the fault; a later request for the same path is answered normally.
                if (line.find("/" + path) != std::string::npos && !dropped.exchange(true))
                    server.ClearFault(path);
            });
        } else {
            server.SetRequestLog([](const std::string&) {});
        }
        // Started after the fault and the log are set, so that the first request already meets
        // them, and before the test body puts BaseUrl into its command.
        ASSERT_GT(server.Start(), 0);
    }
    // The log callback uses `dropped`, which is declared after the server and so destroyed before
    // it; the server is stopped while both still exist.
    void TearDown() override { server.Stop(); }

    // The build folder is found from the running test binary, which sits one folder below it.
    // Members are initialized in declaration order, so `build` must stay above `sim`, and `cdn`
    // above `server`.
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    const fs::path sim = build / "bin" / "muvra-sim";
    const fs::path cdn = fs::path(MUVRA_SOURCE_DIR) / "cdn";
    MuvraTest::TempDirectory folder;
    Backends::ContentServer server{cdn.string()};
    std::atomic<bool> dropped{false};
};

TEST_P(GameFlows, RunsToItsEnd) {
    const GameFlow& flow = GetParam();
    std::string aspect = flow.aspect;
    // Makes a folder name of the aspect: "9:19.5" becomes "9x19_5". The command still passes the
    // aspect as written.
    for (char& c : aspect)
        if (c == ':' || c == '.') c = c == ':' ? 'x' : '_';
    const fs::path shots = build / "screens" / "game" / aspect;
    const fs::path out = folder.path() / "out.txt";
    const std::string command =
        "'" + sim.string() + "' app --content '" + server.BaseUrl() + "' --data '" +
        (folder.path() / "data").string() + "' --aspect " + flow.aspect + " --screenshots '" +
        shots.string() + "' --script '" +
        (fs::path(MUVRA_SOURCE_DIR) / "tests" / "game" / "flows" / flow.script).string() + "' > '" +
        out.string() + "' 2>&1";
    // Blocks until the app ends and returns a wait status, not the exit code, so it is decoded
    // with the W macros below.
    const int status = std::system(command.c_str());
    const std::string output = ReadFile(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find(flow.outputHas), std::string::npos) << output;
    // Without this check a flow whose song was never requested from the server could pass without
    // having met its fault.
    if (*flow.faultPath) EXPECT_TRUE(dropped.load()) << "the server never answered the song with its fault";
}

// Test names may hold only letters, digits and underscores and must differ, so the aspect is
// written into them as bare digits: 916, 9195 or 34.
INSTANTIATE_TEST_SUITE_P(
    Flows, GameFlows,
    testing::Values(
        GameFlow{"LoseContinueResultsReplay916", "lose_continue_results.txt", "9:16", "",
                 "ok   expect-object imgNewBest"},
        GameFlow{"LoseContinueResultsReplay9195", "lose_continue_results.txt", "9:19.5", "",
                 "ok   expect-object imgNewBest"},
        GameFlow{"BuiltInSong916", "built_in_song.txt", "9:16", "", "ok   bot miss-after=12: score"},
        GameFlow{"WatchFromResults916", "watch_from_results.txt", "9:16", "",
                 "ok   expect-text ScoreText 26"},
        GameFlow{"WatchFromResults9195", "watch_from_results.txt", "9:19.5", "",
                 "ok   expect-text ScoreText 26"},
        GameFlow{"WatchFromResults34", "watch_from_results.txt", "3:4", "", "ok   expect-text ScoreText 26"},
        GameFlow{"BuiltInSong9195", "built_in_song.txt", "9:19.5", "", "ok   bot miss-after=12: score"},
        // The song's music comes slowly, so that its progress shows however fast the machine is.
        GameFlow{"DownloadedSong916", "downloaded_song.txt", "9:16", "songs/canon_in_d.ogg",
                 "ok   bot miss-after=6: score", "slow:1.5"},
        GameFlow{"DownloadedSong9195", "downloaded_song.txt", "9:19.5", "songs/canon_in_d.ogg",
                 "ok   bot miss-after=6: score", "slow:1.5"},
        GameFlow{"ServerStopsHalfway916", "download_server_stops.txt", "9:16", "songs/canon_in_d.ogg",
                 "ok   bot miss-after=6: score"},
        GameFlow{"ServerStopsHalfway9195", "download_server_stops.txt", "9:19.5", "songs/canon_in_d.ogg",
                 "ok   bot miss-after=6: score"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
