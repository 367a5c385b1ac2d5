/*
 * Checks how the gameplay engine takes over song data: the level first, through SetLevelData, then
 * the tile document, which replaces tiles and timing only if its version equals the level's. Tile
 * counts come from two places, the list in use and the stored totalTileCount, and the tests show
 * when the two agree. Results are read straight from the engine's fields.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/tiles/SaveBinarySongDataSystem.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"
#include "support/TileDocumentBuilder.h"

using namespace Vantu::Keyfall;
using MuvraTest::TileDocumentBuilder;

namespace {
class TileDataEngine : public MuvraTest::HeadlessTest {
protected:
    KeyfallGamePlay& engine = world().CreateObject("gameplay").AddComponent<KeyfallGamePlay>();
};
}  // namespace

TEST_F(TileDataEngine, SetLevelDataDerivesTheTileLengthLimits) {
    // The limits are the tile length minus and plus its tolerance, with fractions widening the
    // range: 96 at 0.125 gives 96 - 12 = 84 and 96 + 12 = 108, while 100 gives 87.5 and 112.5,
    // kept as 87 and 113.
    struct Case {
        int ticks;
        float tolerance;
        int min, max;
    } cases[] = {{96, 0.125f, 84, 108}, {480, 0.125f, 420, 540}, {100, 0.125f, 87, 113}, {96, 0.1f, 86, 106}};
    for (auto c : cases) {
        engine.tickTolerance = c.tolerance;
        LevelDataModel level = TileDocumentBuilder("s", 1, c.ticks).Level();
        level.songData.speedModifier = 1.5f;
        level.denominator = 3;
        engine.SetLevelData(level);
        EXPECT_EQ(engine.minTickPerTile, c.min) << c.ticks;
        EXPECT_EQ(engine.maxTickPerTile, c.max) << c.ticks;
        EXPECT_EQ(engine.ticksPerTile, c.ticks);
        EXPECT_EQ(engine.denominator, 3);
        EXPECT_EQ(engine.speedModifier, 1.5f);
    }
}

TEST_F(TileDataEngine, SetTilesDataAppliesADocumentOfTheSongsVersion) {
    TileDocumentBuilder b("s", 5, 96);
    b.Timing(140, 480, 3).Normals(4);
    // The level brings 96 ticks, from which the minimum of 84 is derived; the document has the
    // same version 5 and is therefore taken.
    engine.SetLevelData(b.Level());
    SongTileData doc = b.Build();
    doc.songDataModel.tickPerTile = 120;  // the document's own tile length wins
    engine.SetTilesData(&doc);
    EXPECT_EQ(engine.totalTileCount, 4);
    EXPECT_EQ(engine.GetTotalTitles(), 4);
    EXPECT_EQ(engine.ticksPerTile, 120);
    EXPECT_EQ(engine.currentLevelData.BPM, 140);
    EXPECT_EQ(engine.currentLevelData.tickPerQuarterNote, 480);
    EXPECT_EQ(engine.denominator, 3);
    EXPECT_EQ(engine.currentLevelData.denominator, 3);
    EXPECT_EQ(engine.minTickPerTile, 84);  // not recomputed
}

TEST_F(TileDataEngine, ADocumentOfAnotherVersionKeepsTheListButRefreshesTheCount) {
    TileDocumentBuilder b("s", 5);
    b.Normals(3);
    engine.SetLevelData(b.Level());
    engine.SetTilesData(&b.Build());
    // One of three tiles goes, so a refused document must leave a count of 2, neither 3 nor its
    // own 7.
    engine.listTilesData.pop_back();  // the count follows the list in use
    SongTileData other = TileDocumentBuilder("s", 6).Normals(7).Timing(90, 240, 1).Build();
    engine.SetTilesData(&other);
    EXPECT_EQ(engine.GetTotalTitles(), 2);
    EXPECT_EQ(engine.totalTileCount, 2);
    EXPECT_EQ(engine.currentLevelData.BPM, 120);
    EXPECT_TRUE(log.Contains("does not match"));
}

TEST_F(TileDataEngine, AMismatchedDocumentWithNoListInUseLeavesAnEmptyRun) {
    TileDocumentBuilder b("s", 5);
    engine.SetLevelData(b.Level());
    SongTileData other = TileDocumentBuilder("s", 6).Normals(7).Build();
    engine.SetTilesData(&other);
    // A null document is accepted too, and the run stays empty.
    engine.SetTilesData(nullptr);
    EXPECT_EQ(engine.totalTileCount, 0);
    EXPECT_FALSE(engine.hasTilesData);
    EXPECT_TRUE(log.Contains("there is no tile list"));
}

TEST_F(TileDataEngine, LoadTileDataAppliesTheBuiltInDocumentWithoutTheCount) {
    MuvraTest::TempDirectory dir;
    std::filesystem::create_directories(dir.path() / "songs");
    TileDocumentBuilder b("built", 2);
    b.Timing(100, 192, 2).Normals(5);
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before it is loaded.
    std::ofstream(dir.path() / "songs" / "built") << b.Text();
    SaveBinarySongDataSystem::SetResourceDirectory(dir.path().string());
    engine.SetLevelData(b.Level());
    engine.LoadTileData();
    SaveBinarySongDataSystem::SetResourceDirectory("");
    EXPECT_EQ(engine.GetTotalTitles(), 5);
    // Loading the built-in document fills the list and the timing but leaves this stored count at
    // 0.
    EXPECT_EQ(engine.totalTileCount, 0);
    EXPECT_EQ(engine.currentLevelData.BPM, 100);
    EXPECT_EQ(engine.currentLevelData.tickPerQuarterNote, 192);
}

TEST_F(TileDataEngine, SpeedConversionAndMusicLength) {
    engine.tileLengthInUnit = 1.5f;
    engine.speedModifier = 2.0f;
    // 2 tiles a second * 1.5 units * modifier 2 = 6.
    EXPECT_EQ(engine.ConvertTilePerSec2Speed(2.0f), 6.0f);
    engine.setMusicLength(93.5f);
    EXPECT_EQ(engine.musicLength, 93.5f);
    EXPECT_TRUE(log.Contains("music length is 93.5"));
}
