/*
 * Runs a board without a display and checks how the view scrolls, how missed and wrongly touched
 * tiles end a run, how finished tiles return to their pool, and how scrolling, misses and holds
 * behave on other screen shapes. Tests put tiles at chosen heights, then either call ProcessUpdate
 * directly, which judges them with no time passing, or step the host so that scrolling and delayed
 * effects run. The first way suits exact thresholds, the second timelines measured from the moment
 * of a loss. Tests of other shapes set the screen size before the field starts, because its scale
 * is worked out from that size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BoardFixture.h"
#include "core/game/StaticDataManager.h"
#include "gameplay/field/SetLongTileTouchBar.h"

using namespace BoardTest;

namespace {
// Samples taken while the host steps: at each listed time after the start, `probe` runs.
struct Sample {
    // Seconds after the start given to StepThrough, not after the previous sample.
    double at;
    std::function<void()> probe;
};
}  // namespace

class FieldTimeline : public BoardFixture {
protected:
    // Samples must be listed in rising order of time, because the clock only moves forward: a
    // sample listed late would run at once, at the wrong moment. An ASSERT that fails inside a
    // probe leaves that probe alone, and the later samples still run.
    void StepThrough(double start, std::vector<Sample> samples) {
        for (auto& s : samples) {
            host.StepUntil([&] { return Platform::Time::timeAsDouble() >= start + s.at; }, 5);
            s.probe();
        }
    }
    // Times are kept rather than a flag, so that a run ended twice shows up as two entries.
    std::vector<double> gameOverTimes;
    void ListenForGameOver() {
        // Each call adds one more listener, so a test calls this once; a second call would record
        // every game over twice.
        engine().OnGameOver.Add([this] { gameOverTimes.push_back(Platform::Time::timeAsDouble()); });
    }
};

TEST_F(BoardFixture, ViewMovesUpByTheSpeedEveryFrame) {
    Play();
    driver->scrolling = true;
    driver->speed = 600;
    host.StepSeconds(1.0);
    float y = camera().transform().localPosition().y;
    // The expected height uses the whole clock, less one frame, instead of the time since
    // scrolling began. Time spent before that therefore eats into the tolerance, and 15 units at
    // speed 600 are only 0.025 s.
    EXPECT_NEAR(y, 600.0f * static_cast<float>(Platform::Time::timeAsDouble() - host.frameSeconds()), 15);
    EXPECT_FLOAT_EQ(field().cacheDeltaMove.y, field().newPos.y - field().oldPos.y);
    EXPECT_GT(field().cacheDeltaMove.y, 0);
    // The bottom line travels with the camera: both start at 0, so their heights stay equal.
    EXPECT_FLOAT_EQ(field().GetBottomPosition().y, y);
}

struct MissCase {
    const char* name;
    float belowBottom;  // how far the tile's pass height lies below the bottom line
    bool missed;
};

class FieldMiss : public BoardFixture, public testing::WithParamInterface<MissCase> {};

// The comparison is strict. A normal tile's pass height lies about 504 above its position, so with
// the bottom line at 0 a tile at -504 is still in play, one at -504.5 is missed, and one at -494
// has 10 units left.
TEST_P(FieldMiss, TileIsMissedOnlyOncePassHeightIsBelowTheBottomLine) {
    Play();
    NoteSimple* tile = AddTile(TileType::Normal, 1, 1000);
    float bottom = field().GetBottomPosition().y;
    ASSERT_EQ(bottom, 0);
    tile->transform().SetLocalPosition(
        {272, bottom - tile->GetDistanceAcceptPass() - GetParam().belowBottom, 0});
    // Called directly rather than through a host step, so the view cannot move between placing the
    // tile and judging it.
    field().ProcessUpdate(0);
    EXPECT_EQ(sound.Played(1), GetParam().missed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, FieldMiss,
                         testing::Values(MissCase{"Exactly", 0, false}, MissCase{"JustBelow", 0.5f, true},
                                         MissCase{"Above", -10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardFixture, FinishedTilesAreSkippedWhenLookingForMisses) {
    Play();
    // At -2000 its pass height is about -1496, far below the bottom line, so it would lose the run
    // if its finished state were not looked at.
    NoteSimple* done = AddTile(TileType::Normal, 0, -2000);
    done->Press(nullptr);
    NoteSimple* next = AddTile(TileType::Normal, 1, 800);
    field().ProcessUpdate(0);
    EXPECT_EQ(sound.Played(1), 0);
    EXPECT_TRUE(next->IsClickable());
}

// The walk goes through the active tiles in the order they were added. An unfinished tile is
// passed over, while a finished one that is not yet low enough ends the walk, so a tile behind it
// waits for a later update even when it is already past.
TEST_F(BoardFixture, FinishedTilesPastTheBottomGoBackToThePoolInOrder) {
    Play();
    NoteSimple* gone = AddTile(TileType::Normal, 0, -1100);      // reset height -92 < 0
    NoteSimple* unfinished = AddTile(TileType::Normal, 1, 600);  // skipped, stays
    NoteSimple* notYet = AddTile(TileType::Normal, 2, -900);     // reset height 108: stops the walk
    NoteSimple* behind = AddTile(TileType::Normal, 3, -1200);    // past, but after the stop
    gone->Press(nullptr);
    notYet->Press(nullptr);
    behind->Press(nullptr);
    // Counted after the tiles are made and pressed, so the difference of one comes from
    // ProcessUpdate alone.
    size_t pooled = field().poolNoteSimple.size();
    field().ProcessUpdate(0);
    EXPECT_EQ(field().poolNoteSimple.size(), pooled + 1);
    EXPECT_EQ(field().poolNoteSimple.back(), gone);
    EXPECT_EQ(field().listNoteActive, (std::vector<NoteSimple*>{unfinished, notYet, behind}));
    EXPECT_EQ(gone->gameObject().parent(), &board.poolRoot->gameObject());
}

TEST_F(BoardFixture, AutoPlayPressesEveryTileAndNeverMisses) {
    engine().isListenThisSong = true;
    Play(GameState::AutoPlay);
    const int count = 10;
    for (int i = 0; i < count; ++i) {
        // The long tile is 960 high, two rows, so later tiles move up by one row: tile 4 stands at
        // 2520 and tile 5 at 600 + 480 × 6 = 3480, exactly at its top.
        if (i == 4)
            AddTile(TileType::LongNote, i % 4, 600.0f + 480 * i, 960);
        else
            AddTile(TileType::Normal, i % 4, 600.0f + 480 * (i > 4 ? i + 1 : i));
    }
    driver->scrolling = true;
    driver->speed = 1500;
    // Six seconds at 1500 scroll 9000 units. The last tile stands at 5400 and is recycled about
    // 1008 above its position, at 6408, so the active list has time to empty.
    host.StepSeconds(6);
    EXPECT_EQ(sound.Played(1), 0);
    // Normal and long tiles are counted under separate keys, so only the sum can match the number
    // of tiles.
    EXPECT_EQ(Counter::GetQuantity(Counter::KeySmallTile) + Counter::GetQuantity(Counter::KeyBigTile), count);
    EXPECT_TRUE(field().listNoteActive.empty());
}

TEST_F(BoardFixture, AutoPlayLongTileStartsFilledTo320AndCompletesByItself) {
    engine().isListenThisSong = true;
    Play(GameState::AutoPlay);
    // The cast holds only because a LongNote tile is asked for; AddTile hands back the base type.
    auto* tile = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 0, 150, 960));
    host.Step();
    field().ProcessUpdate(0);  // bottom 0 is above 150 - 200: pressed
    ASSERT_TRUE(tile->GetFinish());
    EXPECT_FLOAT_EQ(tile->cacheYHeight, 320);
    EXPECT_TRUE(tile->isActiveAuto);
    driver->scrolling = true;
    driver->speed = 1200;
    host.StepUntil([&] { return tile->IsMoveCompleted(); }, 2);
    EXPECT_TRUE(tile->IsMoveCompleted());
    EXPECT_EQ(sound.Played(1), 0);
}

// Samples stand about 0.05 s either side of each change, so a step that comes early or late fails.
// The view rests at first, is on its way at 0.65 s and has gone back 504 by 0.95 s. The tile is
// hidden between 0.85 and 0.95 s, the run ends at 1.3 s, and the blinking carries on after that.
TEST_F(FieldTimeline, MissPlaysSoundMovesTheViewBackBlinksThenEndsTheRun) {
    Play();
    ListenForGameOver();
    NoteSimple* tile = AddTile(TileType::Normal, 2, -600);
    double start = Platform::Time::timeAsDouble();
    field().ProcessUpdate(0);
    ASSERT_EQ(sound.Played(1), 1);
    EXPECT_EQ(sound.SecondsSince(1), 0);
    auto camY = [&] { return camera().transform().localPosition().y; };
    StepThrough(start, {
                           {0.35, [&] { EXPECT_EQ(camY(), 0); }},
                           {0.65,
                            [&] {
                                EXPECT_LT(camY(), -100);
                                EXPECT_GT(camY(), -504);
                            }},
                           {0.85, [&] { EXPECT_TRUE(tile->gameObject().activeSelf()); }},
                           {0.95,
                            [&] {
                                EXPECT_FLOAT_EQ(camY(), -503.99997f);
                                EXPECT_FALSE(tile->gameObject().activeSelf());
                            }},
                           {1.25, [&] { EXPECT_TRUE(gameOverTimes.empty()); }},
                           {1.35,
                            [&] {
                                ASSERT_EQ(gameOverTimes.size(), 1u);
                                EXPECT_NEAR(gameOverTimes[0] - start, 1.3, 0.04);
                            }},
                           {1.55, [&] { EXPECT_FALSE(tile->gameObject().activeSelf()); }},
                           {1.65, [&] { EXPECT_TRUE(tile->gameObject().activeSelf()); }},
                       });
    // The loss does not finish the tile, which is what lets a continued run touch it again.
    EXPECT_TRUE(tile->IsClickable());
}

// Both tiles have a pass height of about -96 in the same update. If each counted as a loss, there
// would be two sounds and two game overs, and the view could end near -1008 instead of -504.
TEST_F(FieldTimeline, TwoTilesOfOneRowMissedInTheSameFrameLoseTheRunOnce) {
    Play();
    ListenForGameOver();
    NoteSimple* left = AddTile(TileType::Normal, 0, -600, 480, TileType::Dual);
    AddTile(TileType::Normal, 2, -600, 480, TileType::Dual);
    field().ProcessUpdate(0);
    host.StepSeconds(2.0);
    EXPECT_EQ(sound.Played(1), 1);  // one loss sound
    EXPECT_EQ(gameOverTimes.size(), 1u);
    EXPECT_EQ(engine().currentState, GameState::GameOver);
    // The view moved back once, for the first of the two.
    EXPECT_FLOAT_EQ(camera().transform().localPosition().y, -left->GetDistanceAcceptPass());
}

TEST_F(FieldTimeline, WrongTouchLeavesAMarkerMovesTheViewBackThenEndsTheRun) {
    Play();
    ListenForGameOver();
    board.noteStart->transform().SetLocalPosition({0, 0, 0});
    camera().transform().SetLocalPosition({0, 700, 0});
    NoteSimple* lowest = AddTile(TileType::Normal, 0, 400);
    AddTile(TileType::Normal, 1, 880);
    // The point lies in the fourth column, which is empty, at a height covered by the tile at 880
    // in the second column.
    host.Press(ScreenOfField(900, 1000));
    host.Step();
    double start = Platform::Time::timeAsDouble();
    ASSERT_EQ(sound.Played(1), 1);
    Platform::GameObject* marker = board.lineRoot->gameObject().FindChild("noteDie");
    ASSERT_NE(marker, nullptr);
    // The marker takes the height of the touched row, 880, and not the 1000 of the finger.
    EXPECT_EQ(marker->transform().localPosition().y, 880);
    auto camY = [&] { return camera().transform().localPosition().y; };
    // The view returns from 700 to 400, the position of the lowest unfinished tile. The run ends
    // at 1.2 s, but the marker stays until about 2 s, so its removal does not depend on the game
    // over.
    StepThrough(start,
                {
                    {0.35, [&] { EXPECT_EQ(camY(), 700); }},
                    {0.95, [&] { EXPECT_FLOAT_EQ(camY(), 400); }},
                    {1.15, [&] { EXPECT_TRUE(gameOverTimes.empty()); }},
                    {1.25,
                     [&] {
                         ASSERT_EQ(gameOverTimes.size(), 1u);
                         EXPECT_NEAR(gameOverTimes[0] - start, 1.2, 0.04);
                     }},
                    {1.95, [&] { EXPECT_NE(board.lineRoot->gameObject().FindChild("noteDie"), nullptr); }},
                    {2.05, [&] { EXPECT_EQ(board.lineRoot->gameObject().FindChild("noteDie"), nullptr); }},
                });
    EXPECT_TRUE(lowest->IsClickable());
}

TEST_F(BoardFixture, WrongTouchInAutoPlayIsNoLoss) {
    engine().isListenThisSong = true;
    Play(GameState::AutoPlay);
    board.noteStart->transform().SetLocalPosition({0, 0, 0});
    AddTile(TileType::Normal, 0, 600);
    Touch(900, 700);
    // Shows that the touch did reach the background check; without this line, a touch that never
    // arrived would pass the test too.
    EXPECT_TRUE(log.Contains("checking for background touch"));
    EXPECT_EQ(sound.Played(1), 0);
}

class TallBoard : public FieldTimeline {
protected:
    void SetUp() override {
        // The size must be in place before the base SetUp builds the board, or the board would be
        // laid out for the default shape.
        host.world().SetScreenSize(1080, 2340);
        FieldTimeline::SetUp();
    }
};

TEST_F(TallBoard, ScaleOnA9By19Point5ScreenIs1Point21875) {
    // The screen's height-to-width ratio over that of 9:16: (2340 ÷ 1080) ÷ (1920 ÷ 1080) = 2340 ÷
    // 1920 = 1.21875.
    EXPECT_FLOAT_EQ(InGameUIController::scale, 1.21875f);
    // The view is 1969.8 high (1108 × 16 ÷ 9, rounded), so the board's scale is 1/scale to 1e-4.
    EXPECT_NEAR(board.tileScaling->localScale().x, 1 / 1.21875f, 1e-4);
    // The row markers are one scaled row apart, so the board speed follows the view's width.
    float rowLength = board.tileMarkArray[0]->position().y - board.tileMarkArray[1]->position().y;
    EXPECT_NEAR(rowLength, 480 * board.tileScaling->localScale().x, 1e-3);
    EXPECT_NEAR(rowLength, 480 / 1.21875f, 0.05);
}

// The view goes back by the missed tile's pass distance in the board's units (504), whatever the
// screen's shape: in world units that is 504 times the board's scale.
TEST_F(TallBoard, MissMovesTheViewBackTheTilesPassDistanceInTheBoardsUnits) {
    Play();
    AddTile(TileType::Normal, 2, -700);
    field().ProcessUpdate(0);
    // One second falls after the view has come to rest, by 0.95 s, and before the run ends at 1.3
    // s. The board's scale here is about 0.8205, so the view stops near -413.5.
    host.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(camera().transform().localPosition().y, -503.99997f * board.tileScaling->localScale().y);
}

// A screen's shape in pixels, for the tests below.
struct ScreenShape {
    const char* name;
    int width, height;
};

// A window that has no size yet: the note field keeps the shape it had instead of dividing by zero.
class FieldOnScreenWithoutSize : public MuvraTest::HeadlessTest,
                                 public testing::WithParamInterface<ScreenShape> {};

TEST_P(FieldOnScreenWithoutSize, KeepsTheLastScaleWhenItStarts) {
    // The scale is static and outlives each test, so a value left by a tall board has to be
    // cleared before the field starts.
    InGameUIController::scale = 1;
    world().SetScreenSize(GetParam().width, GetParam().height);
    auto& field = world().CreateObject("field").AddComponent<InGameUIController>();
    host.Step();  // Awake, then Start before the first frame
    EXPECT_EQ(InGameUIController::scale, 1);
    // 0.5625 is 9 ÷ 16, the ratio the field holds when the screen gives it none.
    EXPECT_EQ(field.screenRatioCurrent, 0.5625f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FieldOnScreenWithoutSize,
                         testing::Values(ScreenShape{"NoHeight", 540, 0}, ScreenShape{"NoWidth", 0, 960},
                                         ScreenShape{"NoSize", 0, 0}),
                         [](const testing::TestParamInfo<ScreenShape>& info) {
                             return std::string(info.param.name);
                         });

// A held long tile fills as fast as the board scrolls under the bottom line, whatever the screen's
// shape: the board shrinks on screens narrower than 9:16 and keeps its size on wider ones.
class HeldLongTileOnScreen : public BoardFixture, public testing::WithParamInterface<ScreenShape> {
protected:
    void SetUp() override {
        host.world().SetScreenSize(GetParam().width, GetParam().height);
        BoardFixture::SetUp();
    }
    // The bottom line in field units (the board's own coordinates).
    float FieldBottom() { return board.lineRoot->InverseTransformPoint(field().GetBottomPosition()).y; }
};

// The tile is 1920 high so that half a second of scrolling cannot fill it; a completed tile would
// stop growing and spoil the comparison.
TEST_P(HeldLongTileOnScreen, FillsAsFastAsTheBoardScrolls) {
    Play();
    auto* tile = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 1, 100, 1920));
    host.Press(ScreenOfField(272 + 136, 200), 1);
    host.Step();
    ASSERT_TRUE(tile->GetFinish());
    const float bottom = FieldBottom(), filled = tile->cacheYHeight;
    driver->scrolling = true;
    driver->speed = 500;
    // The screen point is worked out before scrolling starts, so the finger rests at one place on
    // the glass while the board moves beneath it.
    host.Move(ScreenOfField(272 + 136, 200), 1);
    host.StepSeconds(0.5);
    driver->scrolling = false;
    host.Step();  // the hold takes the last frame's movement
    ASSERT_FALSE(tile->IsMoveCompleted());
    // Guards against an empty pass: if the board stood still, both differences below would be 0
    // and agree.
    EXPECT_GT(FieldBottom() - bottom, 200);
    EXPECT_NEAR(tile->cacheYHeight - filled, FieldBottom() - bottom, 0.5f);
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores, hence 19_5 for 19.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HeldLongTileOnScreen,
    testing::Values(ScreenShape{"Phone9x16", 1080, 1920}, ScreenShape{"Tall9x19_5", 1080, 2340},
                    ScreenShape{"Tablet3x4", 1080, 1440}, ScreenShape{"Landscape4x3", 1440, 1080}),
    [](const testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

TEST_F(FieldTimeline, AfterAContinueTheMissedTileCanBeTouchedAgain) {
    Play();
    NoteSimple* missed = AddTile(TileType::Normal, 2, -600);
    field().ProcessUpdate(0);
    // The run ends 1.3 s after the miss, so by 1.5 s it can be continued.
    host.StepSeconds(1.5);
    ASSERT_EQ(engine().currentState, GameState::GameOver);
    engine().ContinueGame(false);
    host.StepSeconds(0.6);
    ASSERT_EQ(engine().currentState, GameState::Continue);
    // The view came back by the pass distance: the tile stands above the bottom line again.
    EXPECT_GT(missed->GetTopHeightForPass(), field().GetBottomPosition().y);
    // The tile covers -600 to -120 in the third column, so this point is on it. The one touch both
    // resumes play and finishes the tile.
    Touch(272 * 2 + 136, -400);
    EXPECT_EQ(engine().currentState, GameState::Playing);
    EXPECT_TRUE(missed->GetFinish());
}

TEST_F(BoardFixture, TimingLineMarksTheLastJudgedTouchWhenSwitchedOn) {
    Play();
    using Vantu::Keyfall::StaticDataManager;
    // The switch is static and would leak into later tests, so it is put back at the end. The
    // checks in between are all EXPECT, because a failed ASSERT would return before the restore.
    const bool wasEnabled = StaticDataManager::syncLineEnable;
    StaticDataManager::syncLineEnable = true;
    Platform::GameObject* line = board.touchBar->_touchBar;
    EXPECT_FALSE(line->activeSelf());
    AddTile(TileType::Normal, 1, 100);
    host.Press(ScreenOfField(408, 250));
    host.Step();
    EXPECT_TRUE(line->activeSelf());
    // The line stands at the height of the finger, 250, and not at the tile's position of 100. It
    // is placed in world units, while syncPos keeps the touch in screen pixels.
    EXPECT_NEAR(line->transform().position().y, board.lineRoot->TransformPoint({0, 250, 0}).y, 0.01);
    EXPECT_EQ(StaticDataManager::syncPos.xy(), ScreenOfField(408, 250));
    Vantu::Keyfall::KeyfallGamePlay::ResetSyncTile.Raise();
    EXPECT_FALSE(line->activeSelf());
    StaticDataManager::syncLineEnable = wasEnabled;
}
