// `muvra-sim run` tells the truth: its trace holds every tile the run placed, from tile 0 (those the
// game screen placed before the start tile too), and a run that went well prints its figures and no
// error or warning.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "SimProgram.h"
#include "platform/Json.h"
#include "support/TempDirectory.h"
#include "support/TileDocumentBuilder.h"

namespace {

using namespace MuvraTest;

TEST(SimRun, TracesEveryTileFromTheFirstAndPrintsNoFalseErrors) {
    TempDirectory folder;
    TileDocumentBuilder doc("traced");
    doc.Normals(20).Long(192).Normals(9);
    const auto tiles = folder.Write("traced.bytes", doc.Text());
    const auto trace = folder.path() / "trace.jsonl";
    SimOutcome run = RunSim(
        "run --tiles '" + tiles.string() + "' --bot perfect --passes 1 --trace '" + trace.string() + "'",
        folder.path() / "out.txt");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // One line of figures, nothing else: no "error:" or "warning:" that is not one.
    std::istringstream lines(run.out);
    std::string line;
    std::vector<std::string> printed;
    while (std::getline(lines, line))
        if (!line.empty()) printed.push_back(line);
    ASSERT_EQ(printed.size(), 1u) << run.out;
    EXPECT_EQ(printed[0].front(), '{') << run.out;

    std::istringstream traced(ReadFile(trace));
    std::vector<int> placed;
    while (std::getline(traced, line)) {
        auto v = Platform::Json::Parse(line);
        ASSERT_TRUE(v) << line;
        if (v->contains("tile") && !v->contains("event")) placed.push_back((*v)["tile"].get<int>());
    }
    ASSERT_GE(placed.size(), 30u);
    for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i], static_cast<int>(i));
}

}  // namespace
