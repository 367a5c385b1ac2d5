// Replays recorded once and kept with the tests (tests/replay/recorded): every build plays them back to
// the summary they recorded, and records the same runs to the same bytes. A debug, a release and a
// sanitized build thus agree with the build that recorded them, so a replay recorded on one plays on
// every other.
//
// When the game's play changes on purpose (scoring, judging, speeds), the kept replays no longer match:
// record them again with MUVRA_RECORD_REPLAYS=1 ./build/debug/tests/tests_replay
// --gtest_filter='RecordedReplays*' and look at what changed in the summaries before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gameplay/replay/ReplayCheck.h"
#include "gameplay/replay/ReplayFile.h"
#include "support/RecordedRun.h"
#include "support/ReplayBoard.h"
#include "support/ShippedSongs.h"

namespace {
namespace fs = std::filesystem;
using namespace Vantu::Keyfall;

const fs::path KEPT = fs::path(MUVRA_SOURCE_DIR) / "tests" / "replay" / "recorded";

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape SHAPES[] = {{"9x16", 1080, 1920}, {"9x19.5", 1080, 2340}, {"3x4", 1080, 1440}};
constexpr const char* BOTS[] = {"perfect", "miss-after=40", "human=7"};

std::string FileName(const std::string& song, std::string bot, const Shape& shape) {
    for (char& c : bot)
        if (c == '=') c = '-';
    return song + "_" + bot + "_" + shape.name + ".mvr";
}

TEST(RecordedReplays, PlayBackToTheirSummariesAndRecordAgainToTheSameBytes) {
    const auto songs = MuvraTest::ShippedSongs();
    if (songs.empty() || !fs::exists(songs.front().document))
        GTEST_SKIP() << "the content is not built (the normal build makes it)";
    const bool recording = std::getenv("MUVRA_RECORD_REPLAYS") != nullptr;
    if (recording) fs::create_directories(KEPT);
    int played = 0;
    for (const auto& song : songs) {
        const std::string document = MuvraTest::ReadBytes(song.document);
        for (const Shape& shape : SHAPES)
            for (const char* bot : BOTS) {
                const fs::path path = KEPT / FileName(song.record.storeID, bot, shape);
                SCOPED_TRACE(path.filename().string());
                auto run = MuvraTest::RecordRun(document, &song.record, bot, shape.width, shape.height);
                ASSERT_TRUE(run.error.empty()) << run.error;
                if (recording) {
                    std::ofstream(path, std::ios::binary) << run.replay;
                    continue;
                }
                ASSERT_TRUE(fs::exists(path)) << "no kept replay: record them (see the top of this file)";
                const std::string kept = MuvraTest::ReadBytes(path);
                auto verdict = ReplayCheck::Run(kept, document, &song.record, MuvraTest::BareReplayBoard());
                ASSERT_TRUE(verdict.played()) << verdict.error;
                EXPECT_TRUE(verdict.matches())
                    << "recorded " << verdict.recordedSummary << "\nreplayed " << verdict.replayedSummary;
                EXPECT_TRUE(run.replay == kept)
                    << "this build records the run otherwise than the kept replay";
                ++played;
            }
    }
    if (!recording) EXPECT_EQ(played, static_cast<int>(songs.size() * std::size(SHAPES) * std::size(BOTS)));
}

}  // namespace
