/*
 * Checks how touched tiles turn into stars, speed, score and gifts in a run engine on the real
 * board. Each test loads a built tile document and then prepares a new game, in that order,
 * because the records and the speed table are worked out from the loaded song. Touches are then
 * fed straight to the engine, which compares its count of consumed tiles with the star records and
 * raises steps and speed changes. Speed steps and the hiding of feedback need the host to be
 * stepped. Scores are read from the Counter of the world the engine lives in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "content/tiles/TileData.h"
#include "gameplay/EngineFixture.h"
#include "gameplay/notes/NoteSimple.h"

using namespace Vantu::Keyfall;
using MuvraTest::TileDocumentBuilder;

namespace {

class StarRecords : public MuvraTest::EngineTest {};

// With t = tiles / 3 in whole numbers, the records are t, 2t, the pass, 4t, two passes, three
// passes and 100000 passes. Dividing first matters: 8 tiles give t = 2, so the fourth record is 8
// and not 10. On very short songs the records are therefore not in rising order, as the 0 after
// the 1 shows for one tile.
TEST_F(StarRecords, FollowThePassLength) {
    struct Case {
        int tiles;
        std::array<int, 7> records;
    } cases[] = {
        {1, {0, 0, 1, 0, 2, 3, 100000}},
        {7, {2, 4, 7, 8, 14, 21, 700000}},
        {8, {2, 4, 8, 8, 16, 24, 800000}},  // a remainder of 2 is dropped too, not rounded up
        {300, {100, 200, 300, 400, 600, 900, 30000000}},
        {0, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (auto& c : cases) {
        Load(TileDocumentBuilder().Normals(c.tiles));
        engine.PrepareNewGame();
        EXPECT_EQ(engine.starRecords, c.records) << c.tiles;
        EXPECT_EQ(engine.GetNumTileTillNextStar(0), c.records[0]);
    }
    // There are seven records, so 7 is the first index out of range. The last case left all
    // records at 0, which keeps -1 distinct from a real answer.
    EXPECT_EQ(engine.GetNumTileTillNextStar(7), -1);
    EXPECT_EQ(engine.GetNumTileTillNextStar(-1), -1);
}

// A pass of 300 tiles puts the steps at 100, 200, 300, 400, 600 and 900. The table's first factor
// is for the start, the others for the third star and the three crowns.
class StarSteps : public MuvraTest::EngineTest {
protected:
    void SetUp() override {
        Load(TileDocumentBuilder().Normals(300).SpeedTable({1.0f, 1.2f, 1.3f, 1.4f, 1.5f}));
        engine.PrepareNewGame();
        engine.StartGame();
        // Added after StartGame, so that `steps` holds what the touches cause.
        engine.OnStarStep.Add([this](int step, int consumed) { steps.push_back({step, consumed}); });
        host.StepSeconds(0.2);  // the run's own start-speed step is over
    }
    std::vector<std::pair<int, int>> steps;
};

TEST_F(StarSteps, ThreeStarsInTheFirstPassAndACrownInEachOfTheNextTwo) {
    for (int i = 0; i < 900; ++i) Touch();
    EXPECT_EQ(steps,
              (std::vector<std::pair<int, int>>{{1, 100}, {2, 200}, {3, 300}, {4, 400}, {5, 600}, {6, 900}}));
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyStar), 6);
    EXPECT_EQ(engine.currentNumStar, 6);
    EXPECT_EQ(Score(), 1800);  // each touch counts twice
    // The seventh record is 30000000, so another pass of touches earns nothing more.
    for (int i = 0; i < 300; ++i) Touch();
    EXPECT_EQ(engine.currentNumStar, 6);  // never past six
}

// The first two stars leave the speed alone, which is why the factor is still 1.0 at 299 touches.
// The music rate and the target change with the touch itself, while the board's speed gets there
// within the next 0.15 seconds: at 300 touches the target becomes 960 * 1.2 = 1152.
TEST_F(StarSteps, TheThirdStarAndEachCrownSetTheSpeedFromTheTable) {
    const float base = engine.baseRunSpeed;
    EXPECT_EQ(base, 960.0f);
    EXPECT_EQ(engine.currentRunSpeed, 960.0f);
    struct Step {
        int touches;
        float factor;
    } steps[] = {{300, 1.2f}, {400, 1.3f}, {600, 1.4f}, {900, 1.5f}};
    int touched = 0;
    float previous = 1.0f;
    for (auto s : steps) {
        while (touched < s.touches - 1) Touch(), ++touched;
        EXPECT_EQ(engine.currentRunSpeedMp3, previous);
        Touch(), ++touched;
        previous = s.factor;
        EXPECT_EQ(engine.currentRunSpeedMp3, s.factor);
        EXPECT_EQ(engine.targetSpeed, base * s.factor);
        host.StepSeconds(0.15);
        EXPECT_EQ(engine.currentRunSpeed, base * s.factor) << s.touches;
        EXPECT_FLOAT_EQ(engine.speedRatio, s.factor);
    }
}

TEST_F(StarSteps, AFactorBelowTheCurrentChangesTheMusicRateOnly) {
    // Replaced after PrepareNewGame, which fills this table itself and would overwrite it.
    engine.speedTableNotes = {1.0f, 2.0f, 1.5f, 1.5f, 1.5f};
    for (int i = 0; i < 300; ++i) Touch();
    host.StepSeconds(0.15);
    EXPECT_EQ(engine.currentRunSpeed, 1920.0f);
    for (int i = 0; i < 100; ++i) Touch();
    host.StepSeconds(0.15);
    EXPECT_EQ(engine.currentRunSpeedMp3, 1.5f);
    // The target follows the table down to 960 * 1.5 = 1440, but the board keeps the 1920 of the
    // third star and no step is started.
    EXPECT_EQ(engine.targetSpeed, 1440.0f);
    EXPECT_EQ(engine.currentRunSpeed, 1920.0f);
    EXPECT_FALSE(engine.isIncreasingSpeed);
}

// songChangedTile keeps the tile count at which the last pass end was marked, so the same end is
// not marked twice. The flag is cleared by hand here to show that.
TEST_F(StarSteps, TheEndOfEachPassMarksTheSessionFinished) {
    for (int i = 0; i < 299; ++i) Touch();
    EXPECT_FALSE(engine.isSessionFinished);
    Touch();
    EXPECT_TRUE(engine.isSessionFinished);
    EXPECT_EQ(engine.songChangedTile, 300);
    engine.isSessionFinished = false;
    engine.IncreaseAndShowScore(0);  // a second call at the same count does not mark it again
    EXPECT_FALSE(engine.isSessionFinished);
    for (int i = 0; i < 300; ++i) Touch();
    EXPECT_EQ(engine.songChangedTile, 600);
}

class Speed : public MuvraTest::EngineTest {};

TEST_F(Speed, ARunAboveTheContinueSpeedStartsThereAndTakesItsTargetOncePlaying) {
    // 120 BPM, 480 ticks a quarter and a tile, a row 1.5 world units: 2 tiles, 3.0 units a second.
    SetRowLength(1.5f);
    TileDocumentBuilder b("s", 1, 480);
    Load(b.Timing(120, 480, 2).Normals(30).SpeedTable({1.0f, 1.2f, 1.2f, 1.4f, 2.0f}));
    engine.PrepareNewGame();
    EXPECT_EQ(engine.baseRunSpeed, 3.0f);
    EXPECT_EQ(engine.targetSpeed, 3.0f);
    // The run begins at the continue speed of 2.0 with the step to 3.0 already flagged, but that
    // step waits for StartGame.
    EXPECT_EQ(engine.currentRunSpeed, 2.0f);
    EXPECT_TRUE(engine.isIncreasingSpeed);
    host.StepSeconds(1.0);
    EXPECT_EQ(engine.currentRunSpeed, 2.0f);  // the board waits for the start tile
    engine.StartGame();
    host.Step();
    EXPECT_EQ(engine.currentRunSpeed, 2.0f);
    host.StepSeconds(0.15);
    EXPECT_EQ(engine.currentRunSpeed, 3.0f);
    EXPECT_FALSE(engine.isIncreasingSpeed);
    EXPECT_EQ(engine.currentRunSpeedMp3, 1.0f);
}

// Two tiles a second on rows of 0.5 give 1.0, and the table's first factor makes it 1.5. That is
// below the continue speed of 2.0, so no step is needed.
TEST_F(Speed, ASlowRunStartsAtItsTarget) {
    SetRowLength(0.5f);
    TileDocumentBuilder b("s", 1, 480);
    Load(b.Timing(120, 480, 2).Normals(30).SpeedTable({1.5f, 1.2f, 1.2f, 1.4f, 2.0f}));
    engine.PrepareNewGame();
    EXPECT_EQ(engine.currentRunSpeed, 1.5f);
    EXPECT_EQ(engine.currentRunSpeedMp3, 1.0f);  // the music starts at its own rate
    EXPECT_FALSE(engine.isIncreasingSpeed);
}

// The last two arguments are the duration and the time step. Refused are a step of zero, a step
// longer than the duration, and negative values: -1 is larger than -2, so comparing the two would
// not catch the third call.
TEST_F(Speed, InvalidStepArgumentsAreLoggedAndChangeNothing) {
    Load(TileDocumentBuilder().Normals(3));
    engine.PrepareNewGame();
    const float before = engine.currentRunSpeed;
    engine.IncreaseGameSpeed(1, 5000, 3.0f, 0.0f);
    engine.IncreaseGameSpeed(1, 5000, 0.05f, 0.1f);
    engine.IncreaseGameSpeed(1, 5000, -1.0f, -2.0f);
    EXPECT_EQ(engine.currentRunSpeed, before);
    EXPECT_TRUE(
        log.Contains("Invalid arguments when trying to increase game speed. Duration: 3, TimeStep: 0"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 3);
}

// The second argument is the speed a step ends at. The further half second covers a whole time
// step of the first call, which would show up as a speed other than 300 if it were still running.
TEST_F(Speed, ANewStepReplacesTheRunningOne) {
    Load(TileDocumentBuilder().Normals(3));
    engine.PrepareNewGame();
    engine.StartGame();
    engine.IncreaseGameSpeed(100, 5000, 3.0f, 0.5f);
    engine.IncreaseGameSpeed(200, 300, 3.0f, 0.1f);
    host.StepSeconds(0.2);
    EXPECT_EQ(engine.currentRunSpeed, 300);
    host.StepSeconds(0.5);
    EXPECT_EQ(engine.currentRunSpeed, 300);
}

// The song's own table, with two entries and a zero at the front, is not accepted, so the built-in
// one is used.
TEST_F(Speed, TheSpeedTableComesFromTheSongTheConfigurationOrTheDefault) {
    TileDocumentBuilder b;
    Load(b.Normals(3).SpeedTable({0.0f, 1.5f}));
    engine.PrepareNewGame();
    EXPECT_EQ(engine.speedTableNotes, (std::vector<float>{1.0f, 1.2f, 1.2f, 1.4f, 2.0f, 0.05f}));

    services.configs.defaultSpeedTable = {1.1f, 1.3f, 1.5f, 1.7f, 1.9f};
    // With no table in the song, the configured one is taken and also written to speedPerStar.
    engine.currentLevelData.songData.speedTable.clear();
    engine.PrepareNewGame();
    EXPECT_EQ(engine.speedTableNotes, services.configs.defaultSpeedTable);
    EXPECT_EQ(engine.currentLevelData.songData.speedPerStar, services.configs.defaultSpeedTable);
    EXPECT_TRUE(log.Contains("speed table1.1"));

    // speedPerStar still holds the table of the last run, yet the built-in one comes back, so that
    // copy is not used as a source.
    services.configs.defaultSpeedTable.clear();
    engine.PrepareNewGame();
    EXPECT_EQ(engine.speedTableNotes, (std::vector<float>{1.0f, 1.2f, 1.2f, 1.4f, 2.0f, 0.05f}));
}

class RunScore : public MuvraTest::EngineTest {};

// The tile's worth is added in two steps, so one label call shows 1 and the next shows 2. A
// negative score is ignored.
TEST_F(RunScore, ATouchedTileAddsTwoAndTheLabelsShowBothSteps) {
    engine.view = &view;
    Load(TileDocumentBuilder().Normals(30));
    engine.PrepareNewGame();
    engine.StartGame();
    // Drops the calls made while preparing and starting, so the list below is the touch alone.
    view.calls.clear();
    Touch();
    EXPECT_EQ(Score(), 2);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"PlayScoreAnimation", "ScoreDisplay 1", "ScoreText 2",
                                                    "ProgressUpdate 1 1"}));
    engine.IncreaseAndShowScore(-4);
    EXPECT_EQ(Score(), 2);
}

// The first call brings the score to 2000000000, which still fits below 2147483647; the second
// would make 4000000000 and is held at INT_MAX. Counter holds the lower end in the same way, so
// counting -1 onto INT_MIN changes nothing.
TEST_F(RunScore, TheTallyStopsAtTheLargestScoreInsteadOfWrapping) {
    engine.view = &view;
    Load(TileDocumentBuilder().Normals(30));
    engine.PrepareNewGame();
    engine.StartGame();
    // A long tile of a billion rows is worth a billion; twice that is past an int.
    engine.IncreaseAndShowScore(1'000'000'000);
    engine.IncreaseAndShowScore(1'000'000'000);
    EXPECT_EQ(Score(), INT_MAX);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "ScoreText " + std::to_string(INT_MAX)),
              view.calls.end());
    EXPECT_EQ(Counter::Count(Counter::KeyGift, INT_MIN), INT_MIN);
    EXPECT_EQ(Counter::Count(Counter::KeyGift, -1), INT_MIN);
}

TEST_F(RunScore, EachWorldKeepsItsOwnTallies) {
    Load(TileDocumentBuilder().Normals(30));
    engine.PrepareNewGame();
    engine.StartGame();
    Touch();
    Touch();
    const int before = Score();
    // Makes sure there is a score to lose; otherwise the comparison after the other world's reset
    // could pass as 0 against 0.
    ASSERT_GT(before, 0);
    {
        // A second game in the same process, as the simulator and the tests run them: its new run
        // clears its own tallies, not this one's.
        Platform::HeadlessHost other;
        auto otherRefs = BoardScene::Build(other.world());
        other.Step();
        otherRefs.gameplay->IncreaseAndShowScore(5);
        EXPECT_EQ(Counter::Of(other.world()).GetQuantity(Counter::KeyScore), 10);  // a score counts twice
        otherRefs.gameplay->ResetGame();
        EXPECT_EQ(Counter::Of(other.world()).GetQuantity(Counter::KeyScore), 0);
        EXPECT_EQ(Score(), before);
    }
    Touch();
    EXPECT_EQ(Score(), before + 2);
}

// The tile is pressed itself instead of going through Touch, because the point is which run it
// finds to report to.
TEST_F(RunScore, ATileOfASecondBoardCountsForTheRunOfItsOwnBoard) {
    Load(TileDocumentBuilder().Normals(30));
    engine.PrepareNewGame();
    engine.StartGame();
    const int before = Score();
    // A second board in another World of the same process: the note field there is not the first
    // one made, yet its tiles are its own and report to its own run.
    Platform::HeadlessHost other;
    auto otherRefs = BoardScene::Build(other.world());
    other.Step();
    otherRefs.gameplay->Initialize();
    TileData data;
    data.type = TileType::Normal;
    data.score = 1;
    otherRefs.noteField->CreateNewNote(&data, {0, 0, 0}, 0, 1, 480, false, BonusType::Diamond);
    NoteSimple* tile = otherRefs.noteField->GetLastNoteGenerate();
    ASSERT_NE(tile, nullptr);
    tile->Press(nullptr);
    EXPECT_EQ(Counter::Of(other.world()).GetQuantity(Counter::KeyScore), 2);  // a score counts twice
    EXPECT_EQ(Counter::Of(other.world()).GetQuantity(Counter::KeySmallTile), 1);
    EXPECT_EQ(otherRefs.gameplay->numTileConsumed, 1);
    EXPECT_EQ(Score(), before);
    EXPECT_EQ(engine.numTileConsumed, 0);
}

// Every third Shandar in a row pays 5 * 2 = 10, and any other grade starts the streak again. The
// two Shandars before the Ghazab therefore pay nothing, and the last three bring the score to 20.
TEST_F(RunScore, AStreakOfBestTimingsEarnsTwiceTheBonus) {
    services.configs.perfectTileCount = 3;
    services.configs.perfectTileBonus = 5;
    Load(TileDocumentBuilder().Normals(30));
    engine.PrepareNewGame();
    engine.StartGame();
    using G = TimingGrade;
    struct Step {
        G grade;
        int score;
    } steps[] = {{G::Shandar, 0},  {G::Shandar, 0}, {G::Shandar, 10}, {G::Sabash, 10},  {G::Shandar, 10},
                 {G::Shandar, 10}, {G::Ghazab, 10}, {G::Shandar, 10}, {G::Shandar, 10}, {G::Shandar, 20}};
    for (auto s : steps) {
        engine.UpdateSyncLine(s.grade);
        EXPECT_EQ(Score(), s.score);
    }
    // Paying the bonus does not set the streak count back to zero.
    EXPECT_EQ(engine._longTileFullyTouchCount, 3);
}

// perfectTileCount is not set here, and the bonus amount alone pays nothing over ten best timings.
TEST_F(RunScore, WithoutAStreakLengthThereIsNoBonus) {
    services.configs.perfectTileBonus = 5;
    Load(TileDocumentBuilder().Normals(30));
    engine.PrepareNewGame();
    for (int i = 0; i < 10; ++i) engine.UpdateSyncLine(TimingGrade::Shandar);
    EXPECT_EQ(Score(), 0);
}

// The second touch must replace the timer of the first. At the first check 0.4 seconds have passed
// since the first touch but only 0.2 since the second, so nothing may be hidden yet; at 0.3 it is
// hidden exactly once.
TEST_F(RunScore, TheTimingFeedbackHidesAQuarterSecondAfterTheLastTouch) {
    engine.view = &view;
    Load(TileDocumentBuilder().Normals(30));
    engine.PrepareNewGame();
    engine.UpdateSyncLine(TimingGrade::Sabash);
    host.StepSeconds(0.2);
    engine.UpdateSyncLine(TimingGrade::Shandar);
    view.calls.clear();
    host.StepSeconds(0.2);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "EnergeticText 0"), 0);
    host.StepSeconds(0.1);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "EnergeticText 0"), 1);
}

class GiftPlan : public MuvraTest::EngineTest {};

// One random offset d serves all three gifts: with d = 40 they come at tiles 140, 340 and 640. As
// d is at most 98, the first falls before the second star at 200. For the other two, d = 1 is
// raised to 2, giving 302 and 602. Four passes are generated to show that no fourth gift follows.
TEST_F(GiftPlan, OneGiftBetweenTheFirstTwoStarsOneAfterTheThirdAndOneAfterTheSecondCrown) {
    for (int seed : {1, 2, 3, 4}) {
        Platform::Random::InitState(seed);
        Load(TileDocumentBuilder().Normals(300));
        // Empties the lists before the new game is prepared, so that entry 0 of `placed` is the
        // first tile of this run.
        Prepare();
        while (engine.numTileGenerated < 1200) engine.GenerateNextTile();
        std::vector<int> at;
        for (auto& g : gifts) at.push_back(g.generated);
        const int d = engine.tileDifferenceForGift;
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 98);
        ASSERT_EQ(at.size(), 3u) << seed;
        EXPECT_EQ(at[0], 100 + d);
        EXPECT_EQ(at[1], std::max(300 + d, 302));
        EXPECT_EQ(at[2], std::max(600 + d, 602));
        for (size_t i = 0; i < 3; ++i) {
            const auto& gift = gifts[i];
            // `generated` is a count, so the tile it belongs to is one index lower. The gift lies
            // in another column, 50 to 100 above that tile's position.
            const auto& tile = placed[static_cast<size_t>(at[i] - 1)];
            EXPECT_NE(gift.column, tile.column);
            EXPECT_GE(gift.spawn.y, tile.y + 50);
            EXPECT_LE(gift.spawn.y, tile.y + 100);
        }
    }
}

// The first gift comes at tile 198 at the latest, so 300 tiles are enough to show that none is
// placed.
TEST_F(GiftPlan, NoGiftInListenMode) {
    Load(TileDocumentBuilder().Normals(300));
    engine.PrepareNewGame();
    engine.isListenThisSong = true;
    while (engine.numTileGenerated < 300) engine.GenerateNextTile();
    EXPECT_TRUE(gifts.empty());
}

}  // namespace
