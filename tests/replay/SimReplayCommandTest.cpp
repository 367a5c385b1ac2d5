// `muvra-sim run --record FILE` and `muvra-sim replay FILE`, the real program: a recorded run replays on
// the game screen to the summary `run` printed, continues and all; a replay that comes to another
// summary fails with exit 1; a file that is not a whole replay is refused with exit 2 and its reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "gameplay/replay/ReplayFile.h"
#include "hardening/SimProgram.h"
#include "support/ShippedSongs.h"
#include "support/TempDirectory.h"

namespace {
using namespace Vantu::Keyfall;

// Returns the first line that starts with a brace, which is how the summary is told from the rest
// of the program's output, or an empty text when there is none. Callers that compare two summaries
// have to rule out the empty one first.
std::string SummaryLine(const std::string& out) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') return line;
    return "";
}

// Runs the real program from a folder that belongs to one test. The fixture is built anew for each
// test, so recordings do not pass from one to the next, but within a test the same name is written
// over.
class SimReplayCommand : public ::testing::Test {
protected:
    MuvraTest::SimOutcome Sim(const std::string& arguments) {
        return MuvraTest::RunSim(arguments, dir.path() / "out.txt");
    }
    // Quoted so that a folder with spaces stays one argument. This holds as long as the path has
    // no single quote of its own.
    std::string Path(const char* name) const { return "'" + (dir.path() / name).string() + "'"; }
    MuvraTest::TempDirectory dir;
    // Only the start of a path: the tests add the song's name and ".bytes", and put the quotes
    // around the whole.
    const std::string song = std::string(MUVRA_SOURCE_DIR) + "/assets/songs/";
};

// The flags for passes, continues, frame rate and aspect are given to `run` alone. `replay` gets
// just the file and the tiles, so it can reach the same summary only if the recording carries
// those settings itself.
TEST_F(SimReplayCommand, ARecordedRunReplaysToTheSummaryItPrinted) {
    struct Case {
        const char* song;
        const char* flags;
    } cases[] = {
        {"ode_to_joy", "--bot human=4 --passes 2"},
        {"jingle_bells", "--bot miss-after=25 --continues 2 --aspect 3:4"},
        {"twinkle_twinkle", "--bot wrong-after=30 --continues 1 --fps 50 --aspect 9:19.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.song);
        const std::string tiles = "'" + song + c.song + ".bytes'";
        auto run = Sim("run --tiles " + tiles + " " + c.flags + " --record " + Path("run.mvr"));
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const std::string recorded = SummaryLine(run.out);
        // Without this, two runs that print no summary at all would compare as equal.
        ASSERT_FALSE(recorded.empty()) << run.out;
        auto replay = Sim("replay " + Path("run.mvr") + " --tiles " + tiles);
        EXPECT_EQ(replay.exitCode, 0) << replay.out;
        EXPECT_EQ(SummaryLine(replay.out), recorded);
    }
}

// Keeps the two ways to fail apart: exit 1 for a replay that was played and came to something
// else, exit 2 for one that was never played.
TEST_F(SimReplayCommand, AReplayThatComesToAnotherSummaryFailsAndABrokenOneIsRefused) {
    const std::string tiles = "'" + song + "ode_to_joy.bytes'";
    ASSERT_EQ(Sim("run --tiles " + tiles + " --bot miss-after=10 --record " + Path("run.mvr")).exitCode, 0);
    const std::string bytes = MuvraTest::ReadBytes(dir.path() / "run.mvr");
    auto replay = ReplayFile::Read(bytes);
    ASSERT_TRUE(replay);
    // Changed before Write, so the file is whole and well formed. The false score can only come to
    // light by playing the run.
    replay->summary = "{\"score\":100000}";  // a better run than the one played
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program opens it.
    std::ofstream(dir.path() / "boasting.mvr", std::ios::binary) << ReplayFile::Write(*replay);
    std::ofstream(dir.path() / "cut.mvr", std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    auto boasting = Sim("replay " + Path("boasting.mvr") + " --tiles " + tiles);
    EXPECT_EQ(boasting.exitCode, 1) << boasting.out;
    EXPECT_NE(boasting.out.find("another summary than the run it recorded"), std::string::npos)
        << boasting.out;
    auto cut = Sim("replay " + Path("cut.mvr") + " --tiles " + tiles);
    EXPECT_EQ(cut.exitCode, 2);
    EXPECT_NE(cut.out.find("is refused: the replay is cut short"), std::string::npos) << cut.out;
    auto other = Sim("replay " + Path("run.mvr") + " --tiles '" + song + "jingle_bells.bytes'");
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.out.find("recorded on other tiles"), std::string::npos) << other.out;
    // This player makes no touches that could be recorded, so `run` itself has to refuse the flag.
    auto listening = Sim("run --tiles " + tiles + " --bot auto --record " + Path("auto.mvr"));
    EXPECT_EQ(listening.exitCode, 2);
    EXPECT_NE(listening.out.find("--record needs a player who touches"), std::string::npos) << listening.out;
}

}  // namespace
