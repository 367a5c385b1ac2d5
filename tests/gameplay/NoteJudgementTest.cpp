/*
 * Checks what a press sets off: the timing grade by touch height, the two-part score of a long
 * tile and the glow under a held finger. Grade tests call ShowUIWhenPress directly, so the height
 * is exact and no collider decides; hold tests go through the host and scroll the view. Results
 * are read from event listeners, the counters and the glow pool.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "gameplay/notes/NoteTouchEffect.h"
#include "gameplay/notes/NoteTouchEffectManagement.h"
#include "support/CaseName.h"

using namespace BoardTest;
using Vantu::Keyfall::TimingGrade;

struct GradeCase {
    float aboveBottomEdge;
    TimingGrade grade;
};

class NoteTiming : public BoardFixture, public testing::WithParamInterface<GradeCase> {};

TEST_P(NoteTiming, TouchHeightAboveTheBottomEdgeDecidesTheGrade) {
    Play();
    std::vector<TimingGrade> judged;
    engine().OnTimingJudged.Add([&](TimingGrade g) { judged.push_back(g); });
    int touches = 0;
    // OnTileTouch is static and outlives the board, so the listener, which refers to a local
    // counter, has to be removed before the test ends.
    int token = NoteSimple::OnTileTouch.Add([&] { ++touches; });
    NoteSimple* tile = AddTile(TileType::Normal, 1, 700);
    Platform::Vector3 at = tile->transform().position();
    tile->ShowUIWhenPress({at.x + 100, at.y + GetParam().aboveBottomEdge, 0});
    NoteSimple::OnTileTouch.Remove(token);
    // Exactly one judgement is expected in every case, so a touch that earns no grade is still
    // reported, as none.
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0], GetParam().grade);
    EXPECT_EQ(touches, 1);
}

// The cases place the end of Shandar between 80 and 150, of Sabash between 150 and 300 and of
// Ghazab between 300 and 500; a touch below the edge, at -30, still gets Shandar.
INSTANTIATE_TEST_SUITE_P(
    Heights, NoteTiming,
    testing::Values(GradeCase{-30, TimingGrade::Shandar}, GradeCase{60, TimingGrade::Shandar},
                    GradeCase{80, TimingGrade::Shandar}, GradeCase{150, TimingGrade::Sabash},
                    GradeCase{300, TimingGrade::Ghazab}, GradeCase{500, TimingGrade::none}),
    [](const auto& info) { return "At" + MuvraTest::CaseNumber(info.param.aboveBottomEdge); });

TEST_F(BoardFixture, AutoPlayTouchesAreNotGradedButStillAnnounced) {
    engine().isListenThisSong = true;
    Play(GameState::AutoPlay);
    int graded = 0, touches = 0;
    engine().OnTimingJudged.Add([&](TimingGrade) { ++graded; });
    int token = NoteSimple::OnTileTouch.Add([&] { ++touches; });
    NoteSimple* tile = AddTile(TileType::Normal, 1, 700);
    tile->ShowUIWhenPress(tile->transform().position());
    NoteSimple::OnTileTouch.Remove(token);
    EXPECT_EQ(graded, 0);
    EXPECT_EQ(touches, 1);
}

struct LongHoldCase {
    const char* name;
    bool heldToTheEnd;
    int scoreTally;
};

class NoteLongHold : public BoardFixture, public testing::WithParamInterface<LongHoldCase> {};

TEST_P(NoteLongHold, RestOfTheScoreComesOnlyAtTheEnd) {
    Play();
    auto* tile = static_cast<NoteMulti*>(AddTile(TileType::LongNote, 0, 100, 1440));
    // The tallies below hold for a record score of 3: 2 at the press and 4 more at the end, 6 in
    // all.
    ASSERT_EQ(tile->data->score, 3);
    host.Press(ScreenOfField(136, 150));
    host.Step();
    ASSERT_TRUE(tile->GetFinish());
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyScore), 2);
    driver->scrolling = true;
    driver->speed = 1500;
    host.Move(ScreenOfField(136, 150));
    // At 1500 units a second, 1.2 s cover 1800 units, more than the tile's 1440; 0.2 s cover only
    // 300.
    host.StepSeconds(GetParam().heldToTheEnd ? 1.2 : 0.2);
    host.Release();
    // Scrolling goes on after the lift, so a tile let go early must neither complete nor pay out
    // later.
    host.StepSeconds(1.0);
    EXPECT_EQ(tile->IsMoveCompleted(), GetParam().heldToTheEnd);
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyScore), GetParam().scoreTally);
    EXPECT_FALSE(field().dicTouch.contains(0));
}

INSTANTIATE_TEST_SUITE_P(Holds, NoteLongHold,
                         testing::Values(LongHoldCase{"HeldToTheEnd", true, 6},
                                         LongHoldCase{"ReleasedEarly", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardFixture, TouchGlowsArePooledPerHeldTileAndParkedLeftOfTheView) {
    NoteTouchEffectManagement& glows = *field().noteTouchEffect;
    ASSERT_EQ(glows.queEffect.size(), 1u);
    NoteTouchEffect* base = glows.baseEffectScript;
    auto& a = board.root->AddChild("a");
    auto& b = board.root->AddChild("b");
    TouchCover finger(0);
    Platform::Vector2 screen = ScreenOfField(300, 400);
    finger.position = {screen.x, screen.y, 0};
    glows.OnTouchDown(&a, &finger);
    glows.OnTouchDown(&b, &finger);
    // The one pooled glow, the base, went to a; the queue was then empty, so b got a copy.
    ASSERT_EQ(glows.dicEffect.size(), 2u);
    NoteTouchEffect* copy = glows.dicEffect.at(&b);
    EXPECT_EQ(glows.dicEffect.at(&a), base);
    EXPECT_NE(copy, base);
    EXPECT_EQ(copy->gameObject().name(), base->gameObject().name());
    EXPECT_EQ(copy->gameObject().parent(), base->gameObject().parent());
    EXPECT_NEAR(copy->transform().position().y, board.lineRoot->TransformPoint({300, 400, 0}).y, 0.01);
    EXPECT_EQ(copy->transform().position().z, 2);
    EXPECT_TRUE(copy->animator->GetBool("show"));
    glows.OnTouchUp(&b);
    glows.OnTouchUp(&b);  // a second lift of the same tile changes nothing
    EXPECT_EQ(glows.queEffect.size(), 1u);
    EXPECT_FALSE(copy->animator->GetBool("show"));
    glows.OnGameReset();
    Platform::Vector3 cam = camera().transform().position();
    // A parked glow waits 100 units plus the base's own x scale to the left of the camera, at its
    // height.
    EXPECT_FLOAT_EQ(copy->transform().position().x, cam.x - (base->transform().lossyScale().x + 100));
    EXPECT_FLOAT_EQ(copy->transform().position().y, cam.y);
}
