/*
 * Checks where the engine puts tiles: column, height on the field, size and score, all read from
 * the placements it reports. A test builds a short note list, prepares a run, which by itself
 * fills the board when there are notes, and generates more tiles until enough placements are
 * recorded. Heights build on one another from a first row at 1140, so an expected height is the
 * one before it plus the tile's own height and, where due, a time gap or the gap between passes.
 */
#include <gtest/gtest.h>

#include "gameplay/EngineFixture.h"
#include "support/CaseName.h"

using namespace Vantu::Keyfall;
using MuvraTest::TileDocumentBuilder;

namespace {

class GenerateNextTile : public MuvraTest::EngineTest {
protected:
    // Hides the fixture's Prepare and calls it after loading. The count is a lower bound, since
    // preparing may already have placed more. Only new placements end the loop, so a list without
    // notes must ask for 0.
    void Prepare(const TileDocumentBuilder& b, int tiles) {
        Load(b);
        EngineTest::Prepare();
        while (static_cast<int>(placed.size()) < tiles) engine.GenerateNextTile();
    }
    const Placement& N(int i) const { return placed.at(i); }
};

TEST_F(GenerateNextTile, FirstTileOfTheRunIsInColumnZeroAtTheStartHeight) {
    for (int seed = 1; seed <= 5; ++seed) {
        Platform::Random::InitState(seed);
        Prepare(TileDocumentBuilder().Normals(5), 12);
        EXPECT_EQ(N(0).column, 0);
        EXPECT_EQ(N(0).y, 1140);
        EXPECT_EQ(N(0).tile, 0);
        // The reported tile is its index in the run, not in the song: it reads 11 though the list
        // has five notes.
        EXPECT_EQ(N(11).tile, 11);
    }
}

TEST_F(GenerateNextTile, ConsecutiveTilesWithoutADualNeverShareAColumn) {
    Prepare(TileDocumentBuilder().Normals(50), 400);
    int used[4] = {};
    for (size_t i = 1; i < placed.size(); ++i) {
        ASSERT_NE(N(i).column, N(i - 1).column) << i;
        ++used[N(i).column];
    }
    for (int c : used) EXPECT_GT(c, 50);  // every column is drawn
}

TEST_F(GenerateNextTile, DualTilesPairTwoByTwoOnOneRowTwoColumnsApart) {
    TileDocumentBuilder b;
    b.Normal().Dual().Dual().Dual().Dual().Normal();
    Prepare(b, 6);
    // The column moves one to the right from row to row and two within a pair, wrapping after 3:
    // 0, then 1 and 3, then 0 and 2, then 3.
    struct Expected {
        int column;
        float y;
    } expected[] = {{0, 1140}, {1, 1620}, {3, 1620}, {0, 2100}, {2, 2100}, {3, 2580}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(N(i).column, expected[i].column) << i;
        EXPECT_EQ(N(i).y, expected[i].y) << i;
    }
}

TEST_F(GenerateNextTile, TheSecondDualSharesTheRowWhateverTheTimeBetween) {
    TileDocumentBuilder b;
    b.Dual(0).Dual(7.25f).Normal();
    Prepare(b, 3);
    EXPECT_EQ(N(1).column, 2);
    EXPECT_EQ(N(1).y, 1140);
    // The tile after the pair: one column right of the second, one row up, no gap (it starts as it ends).
    EXPECT_EQ(N(2).column, 3);
    EXPECT_EQ(N(2).y, 1620);
}

TEST_F(GenerateNextTile, AGapAboveTheMinimumAddsTimeTimesTheLocalSpeed) {
    // 120 BPM, 96 ticks a quarter and a tile: 2 tiles a second, 968 field units a second on 484 rows.
    // A normal tile stands 480 high on the board, so the next row begins 480 above it.
    struct Case {
        float start;
        float y;
    } cases[] = {{0.5f, 1620}, {0.55f, 1620}, {0.56f, 1620 + (0.56f - 0.5f) * 968.0f}, {1.5f, 1620 + 968.0f}};
    // The first tile lasts 0.5 s. A start at 0.55 s adds nothing yet, while 0.56 s adds 0.06 *
    // 968, about 58 units.
    for (auto c : cases) {
        Prepare(TileDocumentBuilder().Normal(0).Normal(c.start), 2);
        EXPECT_EQ(engine.baseLocalRunSpeed, 968.0f);
        EXPECT_FLOAT_EQ(N(1).y, c.y) << c.start;
    }
}

TEST_F(GenerateNextTile, ANewPassStartsFurtherUpByTheMusicRate) {
    Prepare(TileDocumentBuilder().Normal(0).Normal(0.5f), 3);
    // With two notes, index 2 opens the second pass and gets 7500 times the music rate on top of
    // its row.
    EXPECT_EQ(N(2).y, 1620 + 480 + 7500);
    EXPECT_TRUE(log.Contains("Current run speed is 1"));
    EXPECT_EQ(N(3).y, N(2).y + 480);  // index 1: no pass boundary
    engine.currentRunSpeedMp3 = 1.2f;
    engine.GenerateNextTile();  // the twelve of the board are placed; this one begins a pass
    EXPECT_FLOAT_EQ(engine.zz_rest_distance, 9000.0f);
    EXPECT_FLOAT_EQ(N(12).y, N(11).y + 480 + 9000.0f);
    engine.GenerateNextTile();
    EXPECT_EQ(engine.zz_rest_distance, 0);
}

TEST_F(GenerateNextTile, AOneTileListStartsANewPassWithEveryTile) {
    Prepare(TileDocumentBuilder().Normal(0), 12);
    EXPECT_EQ(engine.starRecords, (std::array<int, 7>{0, 0, 1, 0, 2, 3, 100000}));
    for (int i = 1; i < 12; ++i) EXPECT_EQ(N(i).y, N(i - 1).y + 480 + 7500) << i;
}

struct LongTileCase {
    int ticks;
    int score;
    int height;
};
class LongTileHeight : public GenerateNextTile, public testing::WithParamInterface<LongTileCase> {};

TEST_P(LongTileHeight, RoundsHalfToEvenAndNeverBelowOneRow) {
    Prepare(TileDocumentBuilder().Long(GetParam().ticks), 1);
    EXPECT_EQ(N(0).height, GetParam().height);
    EXPECT_EQ(N(0).score, GetParam().score);
}

// One row is 96 ticks and 484 units. 108 ticks give 544.5, which becomes 544, and 132 give 665.5,
// which becomes 666. The score rounds the number of rows the same way: 240 ticks are 2.5 rows and
// score 2, 336 are 3.5 rows and score 4. 48 ticks are half a row and are raised to a whole one.
INSTANTIATE_TEST_SUITE_P(Rows, LongTileHeight,
                         testing::Values(LongTileCase{144, 2, 726}, LongTileCase{110, 1, 555},
                                         LongTileCase{108, 1, 544}, LongTileCase{132, 1, 666},
                                         LongTileCase{240, 2, 1210}, LongTileCase{336, 4, 1694},
                                         LongTileCase{48, 1, 484}, LongTileCase{0, 1, 484}),
                         [](const auto& info) { return "Ticks" + std::to_string(info.param.ticks); });

TEST_F(GenerateNextTile, TheRowAfterALongTileBeginsAtItsTop) {
    Prepare(TileDocumentBuilder().Long(144, 0).Normal(1.0f), 2);
    EXPECT_EQ(N(0).height, 726);
    EXPECT_EQ(N(1).y, 1140 + 726);
}

TEST_F(GenerateNextTile, OtherTilesScoreOneAndTakeOneRow) {
    Prepare(TileDocumentBuilder().Tile(TileType::Normal, TileType::Big, 2.0f, 400), 1);
    EXPECT_EQ(N(0).height, 484);
    EXPECT_EQ(N(0).score, 1);
}

TEST_F(GenerateNextTile, AnEmptyListPlacesNothing) {
    Prepare(TileDocumentBuilder(), 0);
    EXPECT_TRUE(placed.empty());
    EXPECT_TRUE(field.listNoteActive.empty());
    EXPECT_EQ(engine.numTileGenerated, 0);
    EXPECT_EQ(engine.GetTotalTitles(), 0);
}

}  // namespace
