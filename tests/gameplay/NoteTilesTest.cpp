/*
 * Checks single tiles: where they stand, how large their touch area is, and what a press, a hold
 * and a reuse do to their state and look. Tiles come from the board fixture, and the tests call
 * methods such as Press, Setup and IncreaseActiveHeight on them directly instead of sending
 * touches, so each step can be checked on its own. Tile counts are read from the shared Counter,
 * vibrations from a service that only counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include "BoardFixture.h"

#include "gameplay/notes/NoteDie.h"
#include "gameplay/notes/NumericSprite.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Haptics.h"
#include "support/CaseName.h"

using namespace BoardTest;

struct TouchAreaCase {
    float speedRatio;
    TileType type;
    float width, height, offsetRise;
};

class NoteTouchArea : public BoardFixture, public testing::WithParamInterface<TouchAreaCase> {};

TEST_P(NoteTouchArea, GrowsWiderAndHigherWithTheSpeedRatio) {
    const auto& c = GetParam();
    engine().speedRatio = c.speedRatio;
    NoteSimple* note = AddTile(c.type, 1, 2000, c.type == TileType::LongNote ? 960 : 480);
    auto* box = note->gameObject().GetComponent<Platform::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size.x, c.width);
    EXPECT_FLOAT_EQ(box->size.y, c.height);
    EXPECT_FLOAT_EQ(box->offset.y, note->colliderOffset.y + c.offsetRise);
}

// Width is 322 times the ratio up to 1.2: 0.8 gives 257.6, and 2 stays at 386.4. A normal tile's
// height is 440 + 240 * ratio, with the ratio capped at 2: 680 at 1, 920 at both 2 and 3. A long
// tile has 560 in place of 440. The offset rises by a quarter of the added height, (680 - 480) / 4
// = 50. Ratio 0 leaves the area unscaled.
INSTANTIATE_TEST_SUITE_P(Ratios, NoteTouchArea,
                         testing::Values(TouchAreaCase{0, TileType::Normal, 322, 480, 0},
                                         TouchAreaCase{0.8f, TileType::Normal, 257.6f, 632, 38},
                                         TouchAreaCase{1.0f, TileType::Normal, 322, 680, 50},
                                         TouchAreaCase{1.2f, TileType::Normal, 386.4f, 728, 62},
                                         TouchAreaCase{2.0f, TileType::Normal, 386.4f, 920, 110},
                                         TouchAreaCase{3.0f, TileType::Normal, 386.4f, 920, 110},
                                         TouchAreaCase{0, TileType::LongNote, 322, 700, 0},
                                         TouchAreaCase{1.0f, TileType::LongNote, 322, 800, 25},
                                         TouchAreaCase{2.0f, TileType::LongNote, 386.4f, 1040, 85}),
                         [](const auto& info) {
                             return (info.param.type == TileType::LongNote ? "LongAtRatio"
                                                                           : "NormalAtRatio") +
                                    MuvraTest::CaseNumber(info.param.speedRatio);
                         });

TEST_F(BoardFixture, NormalTileStandsOnItsColumnAtSpawnHeightPlus1140) {
    NoteSimple* note = AddTile(TileType::Normal, 3, 2280);
    EXPECT_EQ(note->transform().localPosition(), (Platform::Vector3{816, 2280, 0}));
    EXPECT_EQ(note->height, 480);
    EXPECT_TRUE(note->IsClickable());
    EXPECT_EQ(note->gameObject().parent(), &board.lineRoot->gameObject());
}

TEST_F(BoardFixture, DistancesForPassAndRecycleFollowTheTileKind) {
    NoteSimple* normal = AddTile(TileType::Normal, 0, 1000);
    NoteSimple* longTile = AddTile(TileType::LongNote, 1, 2000, 726);
    EXPECT_EQ(normal->GetDistanceAcceptPass(), 480.0f * 1.05f);
    // 1.05f is a little under 1.05, so the product is 503.99997 and not 504.
    EXPECT_FLOAT_EQ(normal->GetDistanceAcceptPass(), 503.99997f);
    EXPECT_FLOAT_EQ(normal->GetTopHeightForPass(), 1000 + 503.99997f);
    // The long tile passes at 700 over its bottom, not at 1.05 times its height, which would be
    // 762.3.
    EXPECT_FLOAT_EQ(longTile->GetTopHeightForPass(), 2700);
    // Recycling waits for one normal tile height more than the tile's own: (480 + 480) * 1.05 =
    // 1008 and (726 + 480) * 1.05 = 1266.3.
    EXPECT_FLOAT_EQ(normal->GetTopHeightForReset(), 1000 + 960 * 1.05f);
    EXPECT_FLOAT_EQ(longTile->GetTopHeightForReset(), 2000 + (726 + 480) * 1.05f);
}

TEST_F(BoardFixture, SecondPressOfAFinishedTileDoesNothing) {
    NoteSimple* note = AddTile(TileType::Normal, 0, 1000);
    note->Press(nullptr);
    EXPECT_TRUE(note->GetFinish());
    EXPECT_EQ(Counter::GetQuantity(Counter::KeySmallTile), 1);
    // CanTouchNote may allow a finished tile next to a dual one, so Press itself has to keep it
    // from being counted twice.
    note->Press(nullptr);
    EXPECT_EQ(Counter::GetQuantity(Counter::KeySmallTile), 1);
}

TEST_F(BoardFixture, PressedNormalTileFadesToATenth) {
    NoteSimple* note = AddTile(TileType::Normal, 0, 1000);
    note->Press(nullptr);
    host.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(note->sprite->alpha(), 0.1f);
    // Reused for a new tile: the fade is undone.
    note->Reset();
    note->Setup(&tiles.back(), {0, 360, 0}, 5, 2, 480);
    EXPECT_FLOAT_EQ(note->sprite->alpha(), 1);
    // Time runs again to show that the old fade does not go on in the reused tile.
    host.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(note->sprite->alpha(), 1);
}

TEST_F(BoardFixture, LongTileCountsItselfAtThePressAndCompletesWhenFilled) {
    Play();
    auto* tile = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 2, 1000, 960));
    TouchCover finger(3);
    tile->Press(&finger);
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyBigTile), 1);
    EXPECT_EQ(field().dicTouch.at(3), tile);
    // Drops whatever the press itself filled, so that 900 + 60 reaches the height of 960 exactly.
    tile->cacheYHeight = 0;
    tile->IncreaseActiveHeight(900);
    EXPECT_FALSE(tile->IsMoveCompleted());
    EXPECT_FALSE(tile->lbScoreLabel->gameObject().activeSelf());
    tile->IncreaseActiveHeight(60);
    EXPECT_TRUE(tile->IsMoveCompleted());
    EXPECT_TRUE(tile->lbScoreLabel->gameObject().activeSelf());
    EXPECT_EQ(tile->headSprite->sprite.name, tile->spriteHead[1]);
    EXPECT_EQ(tile->lbScoreLabel->text(), "+2");
}

TEST_F(BoardFixture, LongTileFilledPartFollowsTheHeldHeight) {
    auto* tile = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 0, 1000, 960));
    tile->cacheYHeight = 300;
    tile->SetupActiveHeight();
    EXPECT_FLOAT_EQ(tile->headSprite->transform().localPosition().y, 320);
    // The head stands 20 above the held height, 300 + 20 = 320, and the tail fills what the drawn
    // head leaves below it; size times scale is the head's drawn height.
    float headDrawn = tile->headSprite->size.y * tile->headSprite->transform().localScale().y;
    EXPECT_FLOAT_EQ(tile->tailSprite->size.y, (320 - headDrawn) / 87);
    // Never above the tile.
    tile->cacheYHeight = 5000;
    tile->SetupActiveHeight();
    // The held height is cut to 960 before the 20 are added.
    EXPECT_FLOAT_EQ(tile->headSprite->transform().localPosition().y, 980);
}

TEST_F(BoardFixture, StartTileIgnoresTouchesWhileLoading) {
    NoteStart* start = board.noteStart;
    start->SetLoading(true);
    EXPECT_FALSE(start->textStart->activeSelf());
    EXPECT_TRUE(start->loadingAnimation->activeSelf());
    start->Press(nullptr);
    EXPECT_TRUE(start->gameObject().activeSelf());
    start->SetLoading(false);
    EXPECT_TRUE(start->IsClickable());
    start->Press(nullptr);
    EXPECT_FALSE(start->gameObject().activeSelf());
    EXPECT_FALSE(start->IsClickable());
    start->ResetForNewGame();
    EXPECT_TRUE(start->gameObject().activeSelf());
    EXPECT_TRUE(start->IsClickable());
}

TEST_F(BoardFixture, StartTileStandsOnRowZeroOfAColumn) {
    Platform::Vector3 p = board.noteStart->transform().localPosition();
    EXPECT_EQ(p.y, 0);
    // The column itself is left open: x may be 0, 272, 544 or 816.
    EXPECT_EQ(static_cast<int>(p.x) % 272, 0);
    EXPECT_LE(p.x, 816);
}

TEST_F(BoardFixture, WrongTouchMarkerStretchesOverItsRow) {
    auto& marker = field().noteDieTemplate(*board.root);
    auto* die = marker.GetComponent<NoteDie>();
    die->Setup(726);
    // The scale is a percentage of a normal tile's height, in whole numbers: 726 * 100 / 480 =
    // 151.25 gives 151.
    EXPECT_EQ(die->sprite->transform().localScale().y, 151);
    die->Setup(480);
    EXPECT_EQ(die->sprite->transform().localScale().y, 100);
}

TEST_F(BoardFixture, ScoreLabelDrawsKnownGlyphsAndHidesTheRest) {
    auto& tileObj = field().noteMultiTemplate(*board.root);
    auto* label = tileObj.GetComponent<NoteMulti>()->lbScoreLabel;
    host.Step();  // the label starts and learns its glyphs
    label->SetText("+12");
    ASSERT_EQ(label->spriteObjects.size(), 4u);
    EXPECT_EQ(label->spriteObjects[0]->sprite.name, "+_score");
    EXPECT_EQ(label->spriteObjects[2]->sprite.name, "2_score");
    EXPECT_TRUE(label->spriteObjects[2]->gameObject().activeSelf());
    EXPECT_FALSE(label->spriteObjects[3]->gameObject().activeSelf());
    // A character without a glyph leaves its place as it was.
    label->SetText("+x");
    EXPECT_EQ(label->spriteObjects[1]->sprite.name, "1_score");
    EXPECT_FALSE(label->spriteObjects[2]->gameObject().activeSelf());
    EXPECT_EQ(NoteMulti::GetScoreText(7), "+7");
    // The same score gives the same string object, so GetScoreText returns a reference to a kept
    // text and not a new one each time.
    EXPECT_EQ(&NoteMulti::GetScoreText(7), &NoteMulti::GetScoreText(7));
}

namespace {
// Counts calls and reports itself available, so only the switch decides whether a press vibrates.
class VibrationCounter : public Platform::Haptics {
public:
    void Vibrate() override { ++count; }
    bool available() const override { return true; }
    int count = 0;
};
}  // namespace

TEST_F(BoardFixture, PressVibratesOnlyWithTheHapticsSwitchOn) {
    auto counter = std::make_shared<VibrationCounter>();
    auto& vibrations = *counter;
    world().Service<Platform::HapticsService>().Install(counter);
    // HapticState has not been set in this test yet, and without it a press must not vibrate.
    AddTile(TileType::Normal, 0, 1000)->Press(nullptr);
    EXPECT_EQ(vibrations.count, 0);
    Platform::PlayerPrefs::SetInt("HapticState", 1);
    AddTile(TileType::Normal, 1, 1480)->Press(nullptr);
    AddTile(TileType::LongNote, 2, 1960, 960)->Press(nullptr);
    EXPECT_EQ(vibrations.count, 2);
}
