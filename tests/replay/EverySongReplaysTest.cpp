// Every shipped song recorded by three players (perfect, one who misses after a while, a jittery hand)
// on three screen shapes, and every recording played back headless on a fresh bare board: it comes to
// the summary the run came to, number for number.
#include <gtest/gtest.h>

#include <filesystem>

#include "gameplay/replay/ReplayCheck.h"
#include "gameplay/replay/ReplayFile.h"
#include "platform/Json.h"
#include "support/RecordedRun.h"
#include "support/ReplayBoard.h"
#include "support/ShippedSongs.h"

namespace {
using namespace Vantu::Keyfall;

struct Shape {
    const char* name;
    int width, height;
};

class EverySongReplays : public ::testing::TestWithParam<Shape> {};

TEST_P(EverySongReplays, ReplayToTheSummaryTheirRunCameTo) {
    const auto songs = MuvraTest::ShippedSongs();
    if (songs.empty() || !std::filesystem::exists(songs.front().document))
        GTEST_SKIP() << "the content is not built (the normal build makes it)";
    const Shape shape = GetParam();
    for (const auto& song : songs) {
        const std::string document = MuvraTest::ReadBytes(song.document);
        for (const char* bot : {"perfect", "miss-after=40", "human=7"}) {
            SCOPED_TRACE(song.record.storeID + " " + bot + " " + shape.name);
            auto run = MuvraTest::RecordRun(document, &song.record, bot, shape.width, shape.height);
            ASSERT_TRUE(run.error.empty()) << run.error;
            ASSERT_GT(run.summary.tilesConsumed, 0);
            auto verdict = ReplayCheck::Run(run.replay, document, &song.record, MuvraTest::BareReplayBoard());
            ASSERT_TRUE(verdict.played()) << verdict.error;
            EXPECT_EQ(verdict.replayedSummary, Platform::Json::Dump(run.summary.ToJson()));
            EXPECT_TRUE(verdict.matches());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, EverySongReplays,
                         ::testing::Values(Shape{"phone", 1080, 1920}, Shape{"tall", 1080, 2340},
                                           Shape{"tablet", 1080, 1440}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
