// No network: the game plays what it has kept, says plainly that it cannot fetch what it has not, and
// once the content server answers again fetches the new song and plays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backends/http/ContentServer.h"
#include "hardening/SimProgram.h"
#include "support/LoopbackServer.h"
#include "support/TempDirectory.h"

namespace MuvraTest {
namespace {

namespace fs = std::filesystem;

bool Played(const SimOutcome& o) {
    return o.exitCode == 0 && o.out.find("\"endReason\":\"passes\"") != std::string::npos;
}

TEST(OfflinePlay, KeptSongsPlayWithoutTheServerAndNewOnesComeWhenItIsBack) {
    ASSERT_TRUE(fs::is_regular_file(SimProgram())) << "build muvra-sim first";
    TempDirectory folder;
    const fs::path root = folder.path() / "cdn", data = folder.path() / "data";
    fs::copy(fs::path(MUVRA_SOURCE_DIR) / "cdn", root, fs::copy_options::recursive);
    ASSERT_TRUE(fs::is_regular_file(root / "songs" / "fur_elise.ogg")) << "build the content first";
    int runs = 0;
    auto play = [&](const std::string& song, const std::string& content) {
        return RunSim("run --song " + song + " --content '" + content + "' --data '" + data.string() +
                          "' --bot perfect --passes 1",
                      folder.path() / ("out-" + std::to_string(++runs) + ".txt"));
    };

    Backends::ContentServer server(root.string());
    server.SetRequestLog([](const std::string&) {});
    ASSERT_GT(server.Start(0), 0);
    const std::string online = server.BaseUrl();
    SimOutcome first = play("canon_in_d", online);
    ASSERT_TRUE(Played(first)) << first.out;
    server.Stop();

    // The network is gone: nothing listens where the server was.
    const auto refusing = LoopbackServer::UnusedPort();
    const std::string offline = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/";
    SimOutcome kept = play("canon_in_d", offline);
    EXPECT_TRUE(Played(kept)) << kept.out;
    SimOutcome missing = play("fur_elise", offline);
    EXPECT_FALSE(missing.crashed) << missing.out;
    EXPECT_EQ(missing.exitCode, 2) << missing.out;

    Backends::ContentServer back(root.string());
    back.SetRequestLog([](const std::string&) {});
    ASSERT_GT(back.Start(0), 0);
    SimOutcome caught = play("fur_elise", back.BaseUrl());
    EXPECT_TRUE(Played(caught)) << caught.out;
    back.Stop();
}

}  // namespace
}  // namespace MuvraTest
