/*
 * Drives the playing field through a simulated host and checks which tiles a press may finish,
 * which presses lose the run, and what a held long tile leaves behind. Tests place tiles with
 * AddTile in field units, in columns 272 wide, then press through Touch, host fingers or keys, or
 * ask the field's checks directly. Host input takes effect on a later Step, so presses, releases
 * and camera moves are followed by steps before results are read. The field's dicTouch links a
 * finger or key to the long tile it holds, and the hold, reset and recycling tests follow that
 * link.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "gameplay/display/Collectible.h"
#include "gameplay/notes/NoteTouchEffect.h"
#include "gameplay/notes/NoteTouchEffectManagement.h"
#include "gameplay/notes/TouchCover.h"

using namespace BoardTest;

namespace {
// Middle of a column, `above` units over a tile's bottom edge.
float ColumnMiddle(int column) {
    // Gives x alone, the left edge plus half of 272: column 0 gives 136 and column 3 gives 816 +
    // 136 = 952. The height is passed separately by each test.
    return 272.0f * column + 136;
}
}  // namespace

TEST_F(BoardFixture, TilesMustBeTouchedInOrder) {
    NoteSimple* a = AddTile(TileType::Normal, 0, 1200);
    NoteSimple* b = AddTile(TileType::Normal, 1, 1680);
    EXPECT_TRUE(field().CanTouchNote(a));
    EXPECT_FALSE(field().CanTouchNote(b));
    // Press finishes the tile without a touch object, which moves the turn on to b. The order
    // check looks at finished state, so a itself is refused from here on.
    a->Press(nullptr);
    EXPECT_TRUE(field().CanTouchNote(b));
    EXPECT_FALSE(field().CanTouchNote(a));
}

TEST_F(BoardFixture, DualTileAndItsNeighbourInTheListGoInEitherOrder) {
    NoteSimple* first = AddTile(TileType::Normal, 0, 1200);
    NoteSimple* dual = AddTile(TileType::Normal, 1, 1680, 480, TileType::Dual);
    NoteSimple* pair = AddTile(TileType::Normal, 3, 1680, 480, TileType::Dual);
    NoteSimple* next = AddTile(TileType::Normal, 0, 2160);
    // The lowest tile is not dual: only it.
    EXPECT_FALSE(field().CanTouchNote(dual));
    // The list is now first (finished), dual, pair, next. With dual at index 1 as the lowest
    // unfinished tile, indexes 0 to 2 are open and next at index 3 is not.
    first->Press(nullptr);
    // Lowest touchable is dual, in the middle of the list: the one before (finished) or after.
    EXPECT_TRUE(field().CanTouchNote(dual));
    EXPECT_TRUE(field().CanTouchNote(pair));
    EXPECT_FALSE(field().CanTouchNote(next));
    // Finishing pair out of list order leaves dual as the lowest unfinished tile. The window stays
    // around dual, so next has to wait until dual is done as well.
    pair->Press(nullptr);
    EXPECT_TRUE(field().CanTouchNote(dual));
    EXPECT_FALSE(field().CanTouchNote(next));
}

// At index 0 there is no tile before the dual one, so the window is indexes 0 and 1. The check
// must cope with that missing neighbour, and third at index 2 stays closed.
TEST_F(BoardFixture, DualTileFirstInTheListAllowsOnlyTheSecond) {
    NoteSimple* dual = AddTile(TileType::Normal, 0, 1200, 480, TileType::Dual);
    NoteSimple* pair = AddTile(TileType::Normal, 2, 1200, 480, TileType::Dual);
    NoteSimple* third = AddTile(TileType::Normal, 3, 1680);
    EXPECT_TRUE(field().CanTouchNote(dual));
    EXPECT_TRUE(field().CanTouchNote(pair));
    EXPECT_FALSE(field().CanTouchNote(third));
}

// The opposite end of the list: the dual tile has no tile after it, so only the index before it
// can be its neighbour.
TEST_F(BoardFixture, DualTileLastInTheListAllowsTheOneBefore) {
    NoteSimple* a = AddTile(TileType::Normal, 0, 1200);
    NoteSimple* dual = AddTile(TileType::Normal, 1, 1680, 480, TileType::Dual);
    a->Press(nullptr);
    EXPECT_TRUE(field().CanTouchNote(dual));
    EXPECT_TRUE(field().CanTouchNote(a));  // allowed, though a finished tile refuses the press itself
}

TEST_F(BoardFixture, TouchOnTheNextTileInOrderScoresThroughTheCollider) {
    Play();
    NoteSimple* a = AddTile(TileType::Normal, 1, 100);
    NoteSimple* b = AddTile(TileType::Normal, 2, 580);
    // The point is inside b, which spans 580–1060, while a is still unfinished. A press that lands
    // on a tile out of turn must neither finish it nor play effect 1, the sound the wrong-touch
    // tests expect.
    Touch(ColumnMiddle(2), 700);  // out of order: refused, not a wrong touch
    Lift();
    EXPECT_FALSE(b->GetFinish());
    EXPECT_EQ(sound.Played(1), 0);
    EXPECT_TRUE(field().gameMusicStarted);
    Touch(ColumnMiddle(1), 200);
    Lift();
    EXPECT_TRUE(a->GetFinish());
    EXPECT_EQ(Counter::GetQuantity(Counter::KeySmallTile), 1);
}

TEST_F(BoardFixture, TouchesAreIgnoredUntilTheGameStarts) {
    // Sets the state alone and does not call Play(). The touch below lies inside the tile, which
    // spans 100–580, so a miss cannot explain why the tile stays unfinished.
    engine().currentState = GameState::Playing;
    NoteSimple* a = AddTile(TileType::Normal, 1, 100);
    Touch(ColumnMiddle(1), 200);
    Lift();
    EXPECT_FALSE(a->GetFinish());
    EXPECT_FALSE(field().gameMusicStarted);
}

struct WrongTouchCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores, as googletest requires.
    const char* name;
    // Height of the touch in field units; the test converts it to a screen point before the check.
    float fieldY;
    bool wrong;
};

class FieldWrongTouch : public BoardFixture, public testing::WithParamInterface<WrongTouchCase> {};

TEST_P(FieldWrongTouch, EmptyCellOfATileRowAboveTheStartRowLoses) {
    Play();
    // With the start tile at 0 the limit is 0 + 480. A touch at 470 is therefore harmless although
    // it lies in the first tile's row, 300–780, while 500 in the same row loses. Heights of 1000
    // and 1400 fall inside and above the second row, which ends at 1260.
    board.noteStart->transform().SetLocalPosition({0, 0, 0});
    AddTile(TileType::Normal, 0, 300);  // spans 300–780
    AddTile(TileType::Normal, 1, 780);  // spans 780–1260
    TouchCover touch(0);
    Platform::Vector2 screen = ScreenOfField(ColumnMiddle(3), GetParam().fieldY);
    touch.position = {screen.x, screen.y, 0};
    // Asks the check directly, without sending a press through the host, so the answer is tested
    // apart from collider hits and the loss sequence.
    EXPECT_EQ(field().CheckGameOver(&touch), GetParam().wrong);
}

INSTANTIATE_TEST_SUITE_P(Heights, FieldWrongTouch,
                         testing::Values(WrongTouchCase{"BelowStartPlus480", 470, false},
                                         WrongTouchCase{"RowOfFirstTile", 500, true},
                                         WrongTouchCase{"RowOfSecondTile", 1000, true},
                                         WrongTouchCase{"AboveEveryRow", 1400, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardFixture, TouchExactlyAtStartPlus480IsNotWrong) {
    Play();
    AddTile(TileType::Normal, 0, 300);
    TouchCover touch(0);
    Platform::Vector2 screen = ScreenOfField(ColumnMiddle(3), 500);
    touch.position = {screen.x, screen.y, 0};
    // Reads the height back from the field, since converting to the screen and back may not return
    // exactly 500. The limit can then be set right on the touch.
    float y = field().GetRootPositionHit(&touch).y;
    board.noteStart->transform().SetLocalPosition({0, y - 480, 0});
    EXPECT_FALSE(field().CheckGameOver(&touch));
    // One unit lower puts the limit at y - 1, so the same touch is now above it and loses.
    // Together the two cases fix the comparison as strict: equal to the limit is still allowed.
    board.noteStart->transform().SetLocalPosition({0, y - 481, 0});
    EXPECT_TRUE(field().CheckGameOver(&touch));
}

TEST_F(BoardFixture, TouchInsideTheRowTileIsNotWrong) {
    Play();
    board.noteStart->transform().SetLocalPosition({0, 0, 0});
    // Spans 600–1080 in column 2, so the touch at 800 is in a row that would lose in another
    // column. Only the touched column differs from a losing press.
    AddTile(TileType::Normal, 2, 600);
    TouchCover touch(0);
    Platform::Vector2 screen = ScreenOfField(ColumnMiddle(2), 800);
    touch.position = {screen.x, screen.y, 0};
    EXPECT_FALSE(field().CheckGameOver(&touch));
}

TEST_F(BoardFixture, WrongTouchStartsTheLossAndLeavesAMarker) {
    Play();
    board.noteStart->transform().SetLocalPosition({0, 0, 0});
    AddTile(TileType::Normal, 0, 600);
    AddTile(TileType::Normal, 1, 1080);
    Touch(ColumnMiddle(3), 700);
    EXPECT_EQ(sound.Played(1), 1);
    EXPECT_EQ(sound.Played(1), 1);
    Platform::GameObject* marker = board.lineRoot->gameObject().FindChild("noteDie");
    ASSERT_NE(marker, nullptr);
    // The marker snaps to the empty cell and not to the finger: x is the left edge of column 3, 3
    // * 272 = 816, and y is the bottom of the touched row, 600, although the touch was at 700.
    EXPECT_EQ(marker->transform().localPosition(), (Platform::Vector3{816, 600, 0}));
}

TEST_F(BoardFixture, DiamondAndGiftTouchesAreNotWrong) {
    Play();
    board.noteStart->transform().SetLocalPosition({0, 0, 0});
    TileData data;
    data.type = TileType::Normal;
    tiles.push_back(data);
    // The height passed is 600 - 1140 = -540, yet the touch that collects this tile is made at
    // 700. Keep that difference of 1140 in mind when moving the tile or the touch.
    field().CreateNewNote(&tiles.back(), {0, 600 - 1140, 0}, 0, 3, 480, true,
                          Vantu::Keyfall::BonusType::Diamond);
    ASSERT_EQ(field().listBonusTiles.size(), 1u);
    // x 272 is the left edge of column 1, which is why the touch below uses ColumnMiddle(1).
    EXPECT_EQ(field().listBonusTiles[0]->transform().localPosition().x, 272);
    field().CreateNewGift({0, 1200 - 1140, 0}, 2);
    Touch(ColumnMiddle(1), 700);  // the diamond tile
    Lift();
    Touch(ColumnMiddle(2), 1260);  // the gift
    Lift();
    EXPECT_EQ(sound.Played(1), 0);
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyGift), 1);
    // A collected diamond is not counted as a small tile, so this counter must stay at zero even
    // though a tile was touched.
    EXPECT_EQ(Counter::GetQuantity(Counter::KeySmallTile), 0);
    auto* gift = board.lineRoot->gameObject().FindChild("gift");
    ASSERT_NE(gift, nullptr);
    // Collecting the gift hides its object but leaves it under the line root, which is why
    // FindChild still finds it.
    EXPECT_FALSE(gift->activeSelf());
}

TEST_F(BoardFixture, NeutralAreaSwallowsATouch) {
    Play();
    board.noteStart->transform().SetLocalPosition({0, 0, 0});
    AddTile(TileType::Normal, 0, 600);
    auto& button = board.root->AddChild("pauseButton").OnLayer(BoardScene::NEUTRAL_LAYER);
    button.AddComponent<Platform::BoxCollider2D>(Platform::Vector2{300, 300});
    // Centres the button on the very point touched below. Without it this press would be in the
    // empty column 3 of the row 600–1080, the same press that loses in the wrong-touch marker
    // test.
    button.transform().SetPosition(board.lineRoot->TransformPoint({ColumnMiddle(3), 700, 0}));
    Touch(ColumnMiddle(3), 700);
    EXPECT_EQ(sound.Played(1), 0);
}

TEST_F(BoardFixture, ALiftingFingerEndsOnlyItsOwnLongTile) {
    Play();
    // The cast relies on AddTile giving a NoteMulti for the LongNote type; with a Normal tile it
    // would be invalid. Both tiles are dual and share a height so that either may be pressed while
    // the other is unfinished.
    auto* left = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 0, 100, 1440, TileType::Dual));
    auto* right = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 2, 100, 1440, TileType::Dual));
    host.Press(ScreenOfField(ColumnMiddle(0), 200), 1);
    host.Press(ScreenOfField(ColumnMiddle(2), 200), 2);
    // One step handles both presses, so two fingers landing in the same frame must each get their
    // own entry in dicTouch.
    host.Step();
    ASSERT_TRUE(left->GetFinish());
    ASSERT_TRUE(right->GetFinish());
    EXPECT_EQ(field().dicTouch.at(1), left);
    EXPECT_EQ(field().dicTouch.at(2), right);
    EXPECT_TRUE(left->blinkEffect->gameObject().activeSelf());

    // Finger 1 alone goes up. Its entry and its tile's blink must end, while the entry and blink
    // of finger 2 stay as they were.
    host.Release(1);
    host.Step();
    EXPECT_FALSE(field().dicTouch.contains(1));
    EXPECT_EQ(field().dicTouch.at(2), right);
    EXPECT_FALSE(left->blinkEffect->gameObject().activeSelf());
    EXPECT_TRUE(right->blinkEffect->gameObject().activeSelf());

    // The finger still down fills its tile as the view moves.
    float before = right->cacheYHeight;
    float leftBefore = left->cacheYHeight;
    driver->scrolling = true;
    driver->speed = 600;
    host.Move(ScreenOfField(ColumnMiddle(2), 200), 2);
    host.StepSeconds(0.5);
    // Half a second at speed 600 scrolls about 300 units, and the bound of 250 leaves room for
    // frame rounding. The left tile was finished and then released, so its fill must not change at
    // all.
    EXPECT_GT(right->cacheYHeight, before + 250);
    EXPECT_EQ(left->cacheYHeight, leftBefore);
}

TEST_F(BoardFixture, ResetReturnsEveryTileToItsPool) {
    AddTile(TileType::Normal, 0, 600);
    AddTile(TileType::LongNote, 1, 1080, 960);
    // Sizes are read after both tiles have left their pools, so a complete return shows as exactly
    // one more in each. Reading them before AddTile would make the + 1 wrong.
    size_t simple = field().poolNoteSimple.size(), multi = field().poolNoteMulti.size();
    field().ResetForNewGame();
    EXPECT_TRUE(field().listNoteActive.empty());
    EXPECT_EQ(field().poolNoteSimple.size(), simple + 1);
    EXPECT_EQ(field().poolNoteMulti.size(), multi + 1);
    EXPECT_FALSE(field().gameStarted);
    EXPECT_EQ(camera().transform().localPosition(), Platform::Vector3::zero());
}

TEST_F(BoardFixture, PoolsStartWithTwelveTilesOfEachKindNamedForTouches) {
    EXPECT_EQ(field().poolNoteSimple.size(), 12u);
    EXPECT_EQ(field().poolNoteMulti.size(), 12u);
    EXPECT_EQ(field().poolNoteSimple.front()->gameObject().name(), "simple_0");
    EXPECT_EQ(field().poolNoteMulti.back()->gameObject().name(), "multi_11");
    // Twelve tiles empty the pool and the thirteenth, at i = 12, needs a new object. It has its
    // own name but must carry the same touch layer as a ready-made tile, or presses could miss it.
    for (int i = 0; i < 13; ++i) AddTile(TileType::Normal, i % 4, 600.0f + 480 * i);
    EXPECT_EQ(field().GetLastNoteGenerate()->gameObject().name(), "simple_buffer");
    EXPECT_EQ(field().GetLastNoteGenerate()->gameObject().layer(), 11);
}

TEST_F(BoardFixture, LastGeneratedTileOnAnEmptyBoardIsNone) {
    EXPECT_EQ(field().GetLastNoteGenerate(), nullptr);
    EXPECT_TRUE(log.Contains("Could return last generated note, returning null"));
    Vantu::Keyfall::GeneratedTileInfo info;
    // The overload that fills a structure reports an empty board by returning false, where the
    // other returns null and logs, so callers must check the result before reading info.
    EXPECT_FALSE(field().GetLastNoteGenerate(info));
    AddTile(TileType::LongNote, 1, 1500, 726);
    ASSERT_TRUE(field().GetLastNoteGenerate(info));
    EXPECT_EQ(info.y, 1500);
    EXPECT_EQ(info.height, 726);
    // Compares addresses, not contents: the information points at the very entry in tiles, so that
    // entry has to stay in place while the note uses it.
    EXPECT_EQ(info.data, &tiles.back());
}

TEST_F(BoardFixture, KeysDFJKTouchTheFourColumnsOnTheBottomRow) {
    Play();
    NoteSimple* a = AddTile(TileType::Normal, 1, 0);
    auto* held = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 3, 480, 960));
    host.PressKey(Platform::KeyCode::F);
    host.Step();
    host.ReleaseKey(Platform::KeyCode::F);
    host.Step();
    EXPECT_TRUE(a->GetFinish());
    EXPECT_EQ(sound.Played(1), 0);
    // The long tile's bottom reaches the key's height, then K holds it as a finger would.
    camera().transform().SetLocalPosition({0, 400, 0});
    host.PressKey(Platform::KeyCode::K);
    host.Step();
    ASSERT_TRUE(held->GetFinish());
    // A held key takes the place of a finger number: KEY_FINGER_BASE plus its column, here 3 for
    // K. Key holds thus share dicTouch with real fingers without taking their numbers.
    EXPECT_EQ(field().dicTouch.at(InGameUIController::KEY_FINGER_BASE + 3), held);
    host.ReleaseKey(Platform::KeyCode::K);
    host.Step();
    EXPECT_FALSE(field().dicTouch.contains(InGameUIController::KEY_FINGER_BASE + 3));
    // D on the row of a tile in another column is a wrong touch.
    AddTile(TileType::Normal, 2, 1440);
    camera().transform().SetLocalPosition({0, 1400, 0});
    host.PressKey(Platform::KeyCode::D);
    host.Step();
    EXPECT_EQ(sound.Played(1), 1);
}

// A key has no place on the glass: it plays its column's lowest untouched tile once that tile is in the
// hit zone, however far above the key's own height it is; before that, a press of its column touches
// only the white space at the key's height, and the zone's line shows while keys are in use.
TEST_F(BoardFixture, AKeyPlaysItsColumnsLowestTileAnywhereInTheHitZone) {
    Play();
    // Press and release each get their own step, so the field sees the key go down in one frame
    // and up in a later one.
    auto tap = [this](Platform::KeyCode key) {
        host.PressKey(key);
        host.Step();
        host.ReleaseKey(key);
        host.Step();
    };
    NoteSimple* high = AddTile(TileType::Normal, 2, 700);   // plainly on screen, far above 160
    NoteSimple* next = AddTile(TileType::Normal, 1, 1500);  // beyond the zone of two rows
    tap(Platform::KeyCode::J);
    EXPECT_TRUE(high->GetFinish()) << "the key hit an invisible point under the tile";
    EXPECT_EQ(sound.Played(1), 0);
    tap(Platform::KeyCode::F);
    EXPECT_FALSE(next->GetFinish()) << "a tile beyond the hit zone was played";
    EXPECT_EQ(sound.Played(1), 0) << "a press under an empty row lost the run";
    // The zone's top, faint over the board while keys are in use; a finger on the glass hides it.
    Platform::GameObject* line = field().hitZoneLine;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeSelf());
    // The line is compared in world space, so the zone's height in field units is first multiplied
    // by the line root's vertical scale.
    EXPECT_NEAR(
        line->transform().position().y,
        field().GetBottomPosition().y + InGameUIController::KEY_HIT_ZONE * board.lineRoot->lossyScale().y,
        0.01);
    // Moving the view up 600 brings the tile's bottom edge from 1500 to 900 above the view's
    // start. The same key that did nothing before must now finish it.
    camera().transform().SetLocalPosition({0, 600, 0});  // the tile comes into the zone
    host.Step();
    tap(Platform::KeyCode::F);
    EXPECT_TRUE(next->GetFinish());
    // The point is far above both tiles, so it is the use of a finger that hides the line, not a
    // tile being played.
    Touch(10, 5000, 2);
    Lift(2);
    EXPECT_FALSE(line->activeSelf());
}

// A key press on a tile that has reached the bottom line is judged as a finger on its bottom edge is:
// best, for a normal and for a long tile alike.
TEST_F(BoardFixture, AKeyPressOnTimeIsJudgedBestForNormalAndLongTiles) {
    Play();
    std::vector<Vantu::Keyfall::TimingGrade> grades;
    engine().OnTimingJudged.Add([&grades](Vantu::Keyfall::TimingGrade g) { grades.push_back(g); });
    NoteSimple* normal = AddTile(TileType::Normal, 0, 0);
    NoteSimple* held = AddTile(TileType::LongNote, 1, 480, 960);
    host.PressKey(Platform::KeyCode::D);
    host.Step();
    host.ReleaseKey(Platform::KeyCode::D);
    host.Step();
    camera().transform().SetLocalPosition({0, 480, 0});  // the long tile's bottom edge on the line
    host.Step();
    host.PressKey(Platform::KeyCode::F);
    host.Step();
    host.ReleaseKey(Platform::KeyCode::F);
    host.Step();
    ASSERT_TRUE(normal->GetFinish());
    ASSERT_TRUE(held->GetFinish());
    // Comparing whole vectors also checks the count and order: one grade for each press, and none
    // added by the releases.
    EXPECT_EQ(grades, (std::vector<Vantu::Keyfall::TimingGrade>{Vantu::Keyfall::TimingGrade::Shandar,
                                                                Vantu::Keyfall::TimingGrade::Shandar}));
}

TEST_F(BoardFixture, AFingerHeldAcrossAResetFillsNoTileOfTheNextRun) {
    Play();
    auto* held = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 0, 100, 1440));
    host.Press(ScreenOfField(136, 200));
    host.Step();
    ASSERT_EQ(field().dicTouch.at(0), held);
    // The finger is still down here, as no release is sent. The reset itself must therefore clear
    // the hold.
    field().ResetForNewGame();
    EXPECT_TRUE(field().dicTouch.empty());
    Play();
    auto* next = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 2, 2000, 1440));
    driver->scrolling = true;
    driver->speed = 600;
    host.Move(ScreenOfField(136, 200));
    // Scrolls about 180 units with the old finger still moving on the glass. A fill height of 0
    // shows that the leftover finger was not tied to the new run's tile.
    host.StepSeconds(0.3);
    EXPECT_EQ(next->cacheYHeight, 0);
    EXPECT_FALSE(next->GetFinish());
}

namespace {
// What a hold leaves lit: the tile's blink and the glow under the finger.
struct HoldLooks {
    bool blinking;
    bool glowShown;
    // Counts the glows of all tiles, not just the one asked about, so 0 means that no hold
    // anywhere still owns a glow.
    size_t glowsInUse;
};
HoldLooks LooksOf(InGameUIController& field, NoteMulti* tile) {
    // Glows are looked up by the tile's game object, and find gives a null pointer when there is
    // none. The chain of checks below turns a missing glow or animator into "not shown" instead of
    // reading through null.
    auto* const* glow = field.noteTouchEffect->dicEffect.find(&tile->gameObject());
    return {tile->blinkEffect->gameObject().activeSelf(),
            glow && (*glow)->animator && (*glow)->animator->GetBool("show"),
            field.noteTouchEffect->dicEffect.size()};
}
}  // namespace

TEST_F(BoardFixture, AResetEndsEveryHoldAsALiftWould) {
    Play();
    auto* held = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 0, 100, 1440));
    host.Press(ScreenOfField(ColumnMiddle(0), 200), 1);
    host.Step();
    ASSERT_EQ(field().dicTouch.at(1), held);
    HoldLooks lit = LooksOf(field(), held);
    ASSERT_TRUE(lit.blinking && lit.glowShown && lit.glowsInUse == 1);
    // Copies the glow's pointer before the reset, because the reset removes the entry from
    // dicEffect and the glow could not be found through the tile afterwards. It is needed to check
    // that the animation was switched off too.
    NoteTouchEffect* glow = *field().noteTouchEffect->dicEffect.find(&held->gameObject());

    field().ResetForNewGame();
    EXPECT_TRUE(field().dicTouch.empty());
    HoldLooks after = LooksOf(field(), held);
    EXPECT_FALSE(after.blinking);
    EXPECT_EQ(after.glowsInUse, 0u);
    EXPECT_FALSE(glow->animator->GetBool("show"));
}

TEST_F(BoardFixture, AFingerStillDownWhenItsTileIsRecycledFillsNoOtherTile) {
    Play();
    auto* held = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 0, 100, 1440));
    host.Press(ScreenOfField(ColumnMiddle(0), 200), 1);
    host.Step();
    ASSERT_EQ(field().dicTouch.at(1), held);
    // The view is far past the tile before it was filled: it goes back to its pool, held.
    camera().transform().SetLocalPosition({0, 4900, 0});
    // Dividing by the smoothed frame time makes the argument times that time equal 100, whatever
    // the frame length. The assertion after it requires the resulting move to be more than 50.
    field().ProcessUpdate(100 / Platform::Time::smoothDeltaTime());
    ASSERT_GT(field().cacheDeltaMove.y, 50);
    // The rest of the test only means something if the tile really left the active list, so a
    // failure here stops it at once.
    ASSERT_TRUE(std::find(field().listNoteActive.begin(), field().listNoteActive.end(), held) ==
                field().listNoteActive.end());
    EXPECT_FALSE(field().dicTouch.contains(1));
    EXPECT_FALSE(LooksOf(field(), held).blinking);
    EXPECT_EQ(LooksOf(field(), held).glowsInUse, 0u);

    // Its object comes back as a new tile further up; the finger, still down, does not fill it.
    NoteMulti* reused = nullptr;
    // The pool holds twelve tiles again once the held one is back, so twelve draws are enough to
    // meet it in any pool order. Heights rise by 1440, one tile length, so the new tiles do not
    // overlap.
    for (int i = 0; i < 12 && reused != held; ++i)
        reused = static_cast<NoteMulti*>(AddTile(TileType::LongNote, i % 4, 8000.0f + 1440 * i, 1440));
    ASSERT_EQ(reused, held);
    // Finger 1 has been down since before the recycling. The object is the same as the one it
    // held, so a stale entry in dicTouch would start filling the new tile here.
    host.Move(ScreenOfField(ColumnMiddle(0), 200), 1);
    host.Step();
    EXPECT_EQ(reused->cacheYHeight, 0);
    EXPECT_FALSE(reused->GetFinish());
}
