// The player's replays in the data folder: the ten last runs kept, the oldest going first; each song's
// best run replaced only by a better score; a song id that would lead out of the folder kept inside it;
// a file that is not a whole replay not kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayKeeper.h"
#include "support/ShippedSongs.h"
#include "support/TempDirectory.h"

namespace {
using namespace Vantu::Keyfall;
namespace fs = std::filesystem;

std::string ReplayOf(const std::string& song, int score) {
    Replay r;
    r.header.storeID = song;
    r.header.screenWidth = 1080;
    r.header.screenHeight = 1920;
    r.header.frameSeconds = 1.0 / 60;
    ReplayStep frames;
    frames.frames = static_cast<uint32_t>(score + 1);  // a different file for every score
    frames.seconds = 1.0 / 60;
    r.steps = {frames, ReplayStep{ReplayStep::Kind::End}};
    r.endReason = "miss";
    r.summary = "{\"score\":" + std::to_string(score) + "}";
    return ReplayFile::Write(r);
}

TEST(ReplayKeeper, KeepsTheTenLastRunsAndEachSongsBest) {
    MuvraTest::TempDirectory dir;
    ReplayKeeper keeper((dir.path() / "replays").string());
    const int scores[] = {50, 80, 20, 80, 10, 5, 6, 7, 8, 9, 11, 12};
    std::vector<bool> best;
    for (int score : scores) {
        auto kept = keeper.Keep(ReplayOf("ode_to_joy", score));
        ASSERT_TRUE(kept);
        best.push_back(kept->best);
    }
    // Best: the first, then only a higher score (an equal one does not replace it).
    EXPECT_EQ(best, (std::vector<bool>{true, true, false, false, false, false, false, false, false, false,
                                       false, false}));
    const auto last = keeper.Last();
    ASSERT_EQ(last.size(), ReplayKeeper::LAST_KEPT);
    EXPECT_EQ(MuvraTest::ReadBytes(last.front()), ReplayOf("ode_to_joy", 12));  // the newest first
    EXPECT_EQ(MuvraTest::ReadBytes(last.back()), ReplayOf("ode_to_joy", 20));   // the third: two went
    EXPECT_EQ(MuvraTest::ReadBytes(keeper.BestPath("ode_to_joy")), ReplayOf("ode_to_joy", 80));
    EXPECT_EQ(keeper.BestPath("jingle_bells"), "");
}

TEST(ReplayKeeper, KeepsOddSongIdsInsideItsFolderAndRefusesWhatIsNoReplay) {
    MuvraTest::TempDirectory dir;
    const fs::path folder = dir.path() / "replays";
    ReplayKeeper keeper(folder.string());
    ASSERT_TRUE(keeper.Keep(ReplayOf("../../escape", 3)));
    const std::string best = keeper.BestPath("../../escape");
    ASSERT_FALSE(best.empty());
    EXPECT_EQ(fs::path(best).parent_path(), folder / "best");
    EXPECT_EQ(fs::path(best).filename(), "%2E%2E%2F%2E%2E%2Fescape.mvr");

    std::string error;
    const std::string whole = ReplayOf("ode_to_joy", 1);
    EXPECT_FALSE(keeper.Keep(whole.substr(0, whole.size() - 3), &error));
    EXPECT_EQ(error, "the replay is cut short");
    EXPECT_EQ(keeper.Last().size(), 1u);
}

}  // namespace
