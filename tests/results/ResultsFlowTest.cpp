// A run that ends on the results screen and is shared from it, played by the real `muvra-sim app`
// against the project's content served over HTTP on loopback, in a fresh data folder, at 9:16 and at
// 9:19.5. The share leaves the card's picture and the message in the desktop outbox of the data folder;
// the pictures are kept under the build's screens/results/flow_* for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/http/ContentServer.h"
#include "backends/sdl/png/PngFile.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

using MuvraTest::ReadFile;

namespace fs = std::filesystem;

namespace {

struct ResultsFlow {
    const char* name;
    const char* aspect;
    const char* folder;  // under screens/results/
};

class ResultsFlows : public testing::TestWithParam<ResultsFlow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(sim)) << "build muvra-sim first";
        server.SetRequestLog([](const std::string&) {});
        ASSERT_GT(server.Start(), 0);
    }
    void TearDown() override { server.Stop(); }

    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    const fs::path sim = build / "bin" / "muvra-sim";
    const fs::path cdn = fs::path(MUVRA_SOURCE_DIR) / "cdn";
    MuvraTest::TempDirectory folder;
    Backends::ContentServer server{cdn.string()};
};

TEST_P(ResultsFlows, ARunEndsOnTheResultsAndItsShareReachesTheOutbox) {
    const ResultsFlow& flow = GetParam();
    const fs::path shots = build / "screens" / "results" / flow.folder;
    const fs::path data = folder.path() / "data";
    const fs::path out = folder.path() / "out.txt";
    const std::string command =
        "'" + sim.string() + "' app --content '" + server.BaseUrl() + "' --data '" + data.string() +
        "' --aspect " + flow.aspect + " --screenshots '" + shots.string() + "' --script '" +
        (fs::path(MUVRA_SOURCE_DIR) / "tests" / "results" / "flows" / "results_shared.txt").string() +
        "' > '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    std::vector<fs::path> shares;
    const fs::path outbox = data / "share_outbox";
    if (fs::exists(outbox))
        for (auto& e : fs::directory_iterator(outbox)) shares.push_back(e.path());
    ASSERT_EQ(shares.size(), 1u) << output;
    const std::string message = ReadFile(shares[0] / "message.txt");
    EXPECT_EQ(message.rfind("I scored ", 0), 0u) << message;
    EXPECT_NE(message.find(" in Ode to Joy! Can you TAP better?"), std::string::npos) << message;
    const fs::path picture = shares[0] / "shared img.png";
    ASSERT_TRUE(fs::exists(picture));
    std::string error;
    SDL_Surface* png = Platform::LoadPngSurface(picture.string(), &error);
    ASSERT_NE(png, nullptr) << error;
    // The card keeps its shape on every screen: its width over the fixed ratio, rounded up.
    // The whole pixel rows inside the card: its height less the part rows at its two edges.
    EXPECT_LE(png->h, static_cast<int>(std::floor(png->w / 1.5805422f + 0.001f)));
    EXPECT_GE(png->h, static_cast<int>(std::floor(png->w / 1.5805422f + 0.001f)) - 1);
    SDL_FreeSurface(png);
    fs::copy_file(picture, shots / "shared_card.png", fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Flows, ResultsFlows,
                         testing::Values(ResultsFlow{"Phone916", "9:16", "flow_9x16"},
                                         ResultsFlow{"Phone9195", "9:19.5", "flow_9x19_5"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
