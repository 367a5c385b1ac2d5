/*
 * Checks a row of four tiles whose sprites follow their type, built by hand without a field.
 * SetTileData gives a tile its record, and the row gathers its main tiles from these. FlashError
 * shows the main tiles as wrong until Recover brings back the type each one had, and Reset empties
 * the row for its next use.
 */
#include <gtest/gtest.h>

#include "content/tiles/TileData.h"
#include "gameplay/notes/Tile.h"
#include "gameplay/notes/TilesRow.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "support/HeadlessFixture.h"

using Vantu::Keyfall::Tile;
using Vantu::Keyfall::TileData;
using Vantu::Keyfall::TilesRow;
using Vantu::Keyfall::TileType;

class NoteRowView : public MuvraTest::HeadlessTest {
protected:
    // Sprites and tiles are wired before the Step, so the components find them when they start.
    void SetUp() override {
        auto& rowObj = world().CreateObject("row");
        for (int i = 0; i < 4; ++i) {
            auto& cell = rowObj.AddChild("tile" + std::to_string(i));
            auto& tile = cell.AddComponent<Tile>();
            tile.sprite =
                &cell.AddComponent<Platform::SpriteRenderer>("tile_white", Platform::Vector2{272, 480});
            tile.headSprite = &cell.AddChild("head").AddComponent<Platform::SpriteRenderer>("long_head");
            // The hold effect test relies on this height of 40 as the effect's starting height,
            // and on the cell's 480 as its limit.
            tile.touchSprite = &cell.AddChild("touch").AddComponent<Platform::SpriteRenderer>(
                "touch", Platform::Vector2{272, 40});
            tiles[i] = &tile;
        }
        row = &rowObj.AddComponent<TilesRow>();
        row->m_ID = 7;
        row->tiles = tiles;
        host.Step();
    }
    // SetTileData takes a pointer, so a test has to keep the returned record alive while the row
    // uses it.
    static TileData Record(TileType type) {
        TileData d;
        d.type = type;
        return d;
    }
    std::array<Tile*, 4> tiles{};
    TilesRow* row = nullptr;
};

TEST_F(NoteRowView, EachKindShowsItsLook) {
    const std::pair<TileType, const char*> looks[] = {{TileType::Empty, "tile_white"},
                                                      {TileType::Normal, "tile_black"},
                                                      {TileType::Tapped, "finishedTile"},
                                                      {TileType::Bonus, "bonus_tile_music"},
                                                      {TileType::Heart, "bonus_tile_life"},
                                                      {TileType::Error, "tile_miss"},
                                                      {TileType::LongNoteHead, "long_head"},
                                                      {TileType::LongNote, "black"},
                                                      {TileType::LongNoteTapped, "long_tilelight"}};
    // One tile runs through all looks, so each type also has to undo the one before, such as
    // hiding the head again after LongNote.
    for (auto [type, look] : looks) {
        tiles[0]->SetCurrentType(type);
        EXPECT_EQ(tiles[0]->sprite->sprite.name, look) << static_cast<int>(type);
        EXPECT_EQ(tiles[0]->headSprite->gameObject().activeSelf(), type == TileType::LongNote);
    }
}

TEST_F(NoteRowView, RowKeepsItsMainTilesAndFlashesThem) {
    TileData normal = Record(TileType::Normal), bonus = Record(TileType::Bonus),
             longTile = Record(TileType::LongNote);
    row->Reset(480);
    // A tile's id is the row's id times ten plus its column: 7 * 10 + 2 = 72.
    EXPECT_EQ(tiles[2]->m_ID, 72);
    row->SetTileData(0, &normal);
    row->SetTileData(1, &bonus);
    row->SetTileData(3, &longTile);
    // Bonus is not a main tile, so it is not counted here and FlashError leaves it as it is.
    ASSERT_EQ(row->GetMainTiles().size(), 2u);
    row->FlashError();
    EXPECT_EQ(tiles[0]->CurrentType(), TileType::Error);
    EXPECT_EQ(tiles[1]->CurrentType(), TileType::Bonus);
    EXPECT_EQ(tiles[3]->CurrentType(), TileType::Error);
    row->Recover();
    EXPECT_EQ(tiles[0]->CurrentType(), TileType::Normal);
    EXPECT_EQ(tiles[3]->CurrentType(), TileType::LongNote);
    tiles[0]->Tap();
    EXPECT_EQ(tiles[0]->CurrentType(), TileType::Tapped);
    tiles[1]->Tap();
    EXPECT_FALSE(tiles[1]->gameObject().activeSelf());
    row->Reset(-1);
    EXPECT_TRUE(row->GetMainTiles().empty());
    EXPECT_EQ(tiles[0]->CurrentType(), TileType::Empty);
}

TEST_F(NoteRowView, TileWithoutARecordSaysSoAndKeepsItsLook) {
    tiles[0]->SetCurrentType(TileType::Normal);
    tiles[0]->SetTileData(nullptr);
    EXPECT_TRUE(log.Contains("Tile data is null"));
    EXPECT_FALSE(tiles[0]->hasData);
    EXPECT_EQ(tiles[0]->sprite->sprite.name, "tile_black");
    EXPECT_TRUE(tiles[0]->GetNotesData().empty());
    EXPECT_EQ(tiles[0]->GetBaseType(), TileType::Empty);
}

TEST_F(NoteRowView, HoldEffectGrowsUpToTheTilesHeight) {
    EXPECT_EQ(Tile::touchSpriteInitialHeight, 40);
    EXPECT_TRUE(tiles[0]->ShowHoldEffect(0, true));
    EXPECT_TRUE(tiles[0]->touchSprite->gameObject().activeSelf());
    EXPECT_TRUE(tiles[0]->ShowHoldEffect(300, false));
    EXPECT_EQ(tiles[0]->touchSprite->size.y, 340);
    // 300 + 40 gave 340 and returned true; 440 + 40 = 480 is the tile's full height, where the
    // answer turns false.
    EXPECT_FALSE(tiles[0]->ShowHoldEffect(440, false));
}
