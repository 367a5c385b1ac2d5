#include <gtest/gtest.h>

#include "backends/headless/HeadlessHost.h"
#include "gameplay/board/BoardRunView.h"
#include "gameplay/board/BoardScene.h"
#include "gameplay/display/ProgressBar.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/sim/RunDriver.h"
#include "gameplay/sim/SimRunServices.h"
#include "support/HeadlessRunHost.h"
#include "support/TileDocumentBuilder.h"

using namespace Vantu::Keyfall;
using MuvraTest::TileDocumentBuilder;

namespace {

using HostAdapter = MuvraTest::HeadlessRunHost;

struct SimRun {
    explicit SimRun(GameConfigModel config = {}, int width = 1080, int height = 1920)
        : host(width, height, 60, 3), refs(BoardScene::Build(host.world())), services(std::move(config)) {
        refs.gameplay->services = &services;
        refs.gameplay->view = &view;
    }
    RunSummary Play(const TileDocumentBuilder& b, RunOptions options) {
        RunDriver driver(adapter,
                         {refs.gameplay, refs.noteField, refs.fieldCamera, refs.lineRoot, refs.noteStart},
                         options);
        driver.trace = [this](const Platform::Json::Value& line) {
            if (line.contains("event")) events.push_back(line);
        };
        return driver.Run(b.Level(), b.Build());
    }
    Platform::HeadlessHost host;
    HostAdapter adapter{host};
    BoardSceneRefs refs;
    SimRunServices services;
    ::BoardRunView view{refs};
    std::vector<Platform::Json::Value> events;
};

RunOptions Bot(const char* bot, int passes = 3, int continues = 0) {
    RunOptions o;
    o.bot = *SimBot::Parse(bot);
    o.passes = passes;
    o.continues = continues;
    return o;
}

TEST(SimulatedRun, APerfectPlayerEarnsEveryStepOfThreePassesOfThreeHundredTiles) {
    SimRun run;
    RunSummary s = run.Play(TileDocumentBuilder().Normals(300), Bot("perfect"));
    EXPECT_EQ(s.starAt, (std::vector<int>{100, 200, 300, 400, 600, 900}));
    EXPECT_EQ(s.starSteps, 6);
    EXPECT_EQ(s.tilesConsumed, 900);
    EXPECT_EQ(s.smallTiles, 900);
    EXPECT_EQ(s.score, 1800);
    EXPECT_EQ(s.grades[0], 900);  // every touch at the bottom edge is best timed
    EXPECT_EQ(s.endReason, "passes");
    EXPECT_EQ(s.state, "GameOver");
    EXPECT_EQ(s.giftsPlaced, 3);
    ASSERT_EQ(s.speeds.size(), 5u);
    EXPECT_EQ(s.speeds[1].consumed, 300);
    EXPECT_EQ(s.speeds[1].currentRunSpeedMp3, 1.2f);
    EXPECT_EQ(s.speeds[4].targetSpeed, 960.0f * 1.5f);
    // The board's display followed: all six marks are lit, the waiting container is gone.
    for (auto* mark : run.refs.progressBar->activeStars) EXPECT_TRUE(mark->activeSelf());
    EXPECT_FALSE(run.refs.tilesContainer->activeSelf());
}

TEST(SimulatedRun, StreakBonusesLongTilesAndDualPairsAddUpToTheRules) {
    GameConfigModel config;
    config.perfectTileCount = 10;
    config.perfectTileBonus = 3;
    SimRun run(config);
    TileDocumentBuilder b;
    for (int i = 0; i < 10; ++i) b.Normal().Long(192).Dual().Dual().Normal().Long(144);
    RunSummary s = run.Play(b, Bot("perfect", 2));
    // Per pass 40 normal tiles (2 each) and 20 long tiles of score 2 (2 on the press, 2 at the end);
    // a streak bonus of 2 × 3 for every tenth best-timed touch. The run ends on the press of the last
    // long tile, before its end.
    EXPECT_EQ(s.tilesConsumed, 120);
    EXPECT_EQ(s.bigTiles, 40);
    EXPECT_EQ(s.smallTiles, 80);
    EXPECT_EQ(s.grades[0], 120);
    EXPECT_EQ(s.score, 2 * (2 * 40 + 4 * 20) + 12 * 6 - 2);
    EXPECT_EQ(s.endReason, "passes");
}

TEST(SimulatedRun, ListenModeCountsTilesButNoScore) {
    SimRun run;
    RunSummary s = run.Play(TileDocumentBuilder().Normals(40), Bot("auto", 2));
    EXPECT_EQ(s.tilesConsumed, 80);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.starSteps, 0);
    EXPECT_EQ(s.giftsPlaced, 0);
    EXPECT_EQ(s.state, "GameOver");
}

TEST(SimulatedRun, MistakesLoseTheRunAndContinuesResumeIt) {
    struct Case {
        const char* bot;
        const char* reason;
    } cases[] = {{"miss-after=25", "miss"}, {"wrong-after=25", "wrong"}};
    for (auto c : cases) {
        GameConfigModel config;
        config.maxContinuePerGame = 5;
        SimRun run(config);
        RunSummary s = run.Play(TileDocumentBuilder().Normals(300), Bot(c.bot, 3, 2));
        EXPECT_EQ(s.continues, 2) << c.bot;
        EXPECT_EQ(s.tilesConsumed, 75) << c.bot;
        EXPECT_EQ(s.endReason, c.reason) << c.bot;
        EXPECT_EQ(s.state, "GameOver") << c.bot;
        int losses = 0;
        for (auto& e : run.events) losses += e["event"] == "loss";
        EXPECT_EQ(losses, 3) << c.bot;
    }
}

// A perfect player holds every long tile to its end at any screen shape.
struct RunShape {
    const char* name;
    int width, height;
};
class SimulatedRunOnScreen : public testing::TestWithParam<RunShape> {};

TEST_P(SimulatedRunOnScreen, APerfectPlayerScoresEveryLongTileInFull) {
    SimRun run({}, GetParam().width, GetParam().height);
    TileDocumentBuilder b;
    for (int i = 0; i < 10; ++i) b.Normal().Long(192).Long(288).Normal();
    RunSummary s = run.Play(b, Bot("perfect", 1));
    // Per pass 20 normal tiles (2 each), ten long tiles of score 2 and ten of score 3, each counted
    // twice: 2 on the press and the rest at the end.
    EXPECT_EQ(s.bigTiles, 20);
    EXPECT_EQ(s.score, 20 * 2 + 10 * 2 * 2 + 10 * 3 * 2);
    EXPECT_EQ(s.endReason, "passes");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SimulatedRunOnScreen,
    testing::Values(RunShape{"Phone9x16", 1080, 1920}, RunShape{"Tall9x19_5", 1080, 2340},
                    RunShape{"Tablet3x4", 1080, 1440}, RunShape{"Landscape4x3", 1440, 1080}),
    [](const testing::TestParamInfo<RunShape>& info) { return std::string(info.param.name); });

TEST(SimulatedRun, TheTimeLimitFollowsTheSongUpToAnHour) {
    TileDocumentBuilder song;
    song.Normals(30);
    RunOptions options = Bot("perfect");
    // 90 tiles of half a second, each given a second, and half a minute more.
    EXPECT_EQ(RunDriver::TimeLimit(song.Build(), options), 30 + 5 + 90);
    // A tile as long as a gap of 268,435,455 ticks would have the run stepped for weeks.
    song.Tile(TileType::Normal, TileType::Normal, 268435455 / 192.0f, 96);
    EXPECT_EQ(RunDriver::TimeLimit(song.Build(), options), RunOptions::SECONDS_BOUND);
    options.maxSeconds = 7200;
    EXPECT_EQ(RunDriver::TimeLimit(song.Build(), options), 7200);
}

TEST(SimulatedRun, ARunStoppedByItsTimeLimitSaysSo) {
    SimRun run;
    TileDocumentBuilder song;
    song.Normal().Normal(100000).Normal();  // a gap of more than a day
    RunOptions options = Bot("perfect", 1);
    options.maxSeconds = 20;
    RunSummary s = run.Play(song, options);
    EXPECT_EQ(s.endReason, "time");
    EXPECT_EQ(s.timeLimit, 20);
    EXPECT_NEAR(s.simSeconds, 20, 0.1);
    EXPECT_EQ(s.ToJson()["timeLimit"], 20);
}

TEST(SimulatedRun, ATallScreenPlaysTheSame) {
    SimRun run({}, 1080, 2340);
    RunSummary s = run.Play(TileDocumentBuilder().Normals(60), Bot("perfect"));
    EXPECT_EQ(s.starAt, (std::vector<int>{20, 40, 60, 80, 120, 180}));
    EXPECT_EQ(s.score, 360);
}

}  // namespace
