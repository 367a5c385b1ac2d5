#include <gtest/gtest.h>

#include "SoundEffects.h"
#include "backends/headless/HeadlessAudio.h"

#include "gameplay/board/BoardRunView.h"
#include "gameplay/board/BoardScene.h"
#include "gameplay/display/ProgressBar.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteMulti.h"
#include "gameplay/notes/NoteStart.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"
#include "support/TileDocumentBuilder.h"

using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

// A whole run on the board scene: the engine places and speeds up the tiles, the note field scrolls
// and judges, and a scripted player touches each tile as it reaches the bottom.
class FieldRun : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        Platform::PlayerPrefs::SetDirectory(prefsDirectory.path());
        Platform::Random::InitState(11);
        Counter::Clear();
        Platform::HeadlessAudio::Install(world());
        sfx.Load();
        board = BoardScene::Build(world());
        view = std::make_unique<BoardRunView>(board);
        engine().view = view.get();
        engine().services = &services;
        MuvraTest::TileDocumentBuilder song;
        for (int i = 0; i < 40; ++i) {
            if (i % 10 == 5)
                song.Long(192);
            else if (i % 10 == 7)
                song.Dual().Dual();
            else
                song.Normal();
        }
        doc = song.Build();
        engine().SetLevelData(song.Level());
        engine().SetTilesData(&doc);
        host.Step();
        engine().Initialize();
        engine().PrepareNewGame();
        field().gameStarted = true;  // the game screen's part once the tutorial is done
    }

    Vantu::Keyfall::KeyfallGamePlay& engine() { return *board.gameplay; }
    InGameUIController& field() { return *board.noteField; }
    Platform::Vector2 Screen(Platform::Vector3 world) {
        return board.fieldCamera->WorldToScreenPoint(world).xy();
    }
    Platform::Vector2 MiddleOf(const Platform::GameObject& o, float up) {
        return Screen(o.transform().TransformPoint({136, up, 0}));
    }
    void TouchStart() {
        host.StepSeconds(0.6);  // the start tile loads
        host.Press(MiddleOf(board.noteStart->gameObject(), 240));
        host.Step();
        host.Release();
        host.Step();
    }
    // Plays `seconds`: the lowest touchable tile is touched once it is within reach of the bottom
    // line; a long tile is held until it is full.
    void PlayFor(double seconds) {
        NoteMulti* held = nullptr;
        bool down = false;
        double end = Platform::Time::timeAsDouble() + seconds;
        while (Platform::Time::timeAsDouble() < end && engine().currentState == GameState::Playing) {
            if (held && held->IsMoveCompleted()) {
                host.Release();
                held = nullptr;
                down = false;
            } else if (!held && down) {
                host.Release();
                down = false;
            } else if (!held) {
                NoteSimple* next = field().GetLastNoteCanTouch();
                float bottom = field().GetBottomPosition().y;
                if (next && next->transform().position().y < bottom + 120) {
                    host.Press(MiddleOf(next->gameObject(), 60));
                    down = true;
                    if (next->isLongNote) held = static_cast<NoteMulti*>(next);
                }
            } else {
                host.Move(MiddleOf(held->gameObject(), 60));
            }
            host.Step();
        }
    }

    MuvraTest::TempDirectory prefsDirectory;
    BoardSceneRefs board;
    std::unique_ptr<BoardRunView> view;
    Vantu::Keyfall::SimRunServices services;
    Vantu::Keyfall::SongTileData doc;
    BoardTest::SoundEffects sfx;
};

TEST_F(FieldRun, APlayerWhoTouchesEveryTileKeepsPlayingThroughAPass) {
    TouchStart();
    ASSERT_EQ(engine().currentState, GameState::Playing);
    EXPECT_FALSE(board.noteStart->gameObject().activeSelf());
    EXPECT_FALSE(board.tilesContainer->activeSelf());
    PlayFor(60);  // a pass, the rest before the next, and into the second
    EXPECT_EQ(engine().currentState, GameState::Playing);
    EXPECT_EQ(sfx.Played(1), 0);
    EXPECT_GT(engine().numTileConsumed, 44);  // more than one pass of 44 tiles
    EXPECT_GE(engine().currentNumStar, 3);
    EXPECT_EQ(field().GetCountNoteActive(), 12);  // one new tile for each recycled one
    EXPECT_GT(Counter::GetQuantity(Counter::KeyBigTile), 0);
    EXPECT_TRUE(field().gameMusicStarted);
    EXPECT_GT(board.progressBar->progressBar->transform().localScale().x, 0.5f);
}

TEST_F(FieldRun, APlayerWhoStopsLosesTheRunOnce) {
    TouchStart();
    PlayFor(3);
    ASSERT_EQ(engine().currentState, GameState::Playing);
    int gameOvers = 0;
    engine().OnGameOver.Add([&] { ++gameOvers; });
    host.StepSeconds(3);
    EXPECT_EQ(engine().currentState, GameState::GameOver);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(sfx.Played(1), 1);
    EXPECT_FALSE(field().gameMusicStarted);
}

TEST_F(FieldRun, AutoPlayRunsItselfWithoutScoreOrLoss) {
    host.StepSeconds(0.6);
    field().PlayAutoGame();
    ASSERT_EQ(engine().currentState, GameState::AutoPlay);
    EXPECT_FALSE(board.noteStart->gameObject().activeSelf());
    host.StepSeconds(60);
    EXPECT_EQ(engine().currentState, GameState::AutoPlay);
    EXPECT_EQ(sfx.Played(1), 0);
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyScore), 0);
    EXPECT_GT(Counter::GetQuantity(Counter::KeySmallTile), 40);  // 40 normal tiles a pass
    EXPECT_EQ(field().GetCountNoteActive(), 12);
}

// Once the pools are warm, play makes no heap traffic frame by frame: fingers touch and lift, long
// tiles are held and filled, tiles are recycled and placed, the display follows. The stretch lies in
// the second pass between the first and second crowns, after the run's second gift.
TEST_F(FieldRun, AWarmRunMakesNoHeapAllocationFromFrameToFrame) {
    MuvraTest::TileDocumentBuilder song;
    for (int i = 0; i < 300; ++i) {
        if (i % 10 == 5)
            song.Long(192);
        else if (i % 10 == 7)
            song.Dual().Dual(), ++i;
        else
            song.Normal();
    }
    doc = song.Build();
    engine().SetLevelData(song.Level());
    engine().SetTilesData(&doc);
    engine().PrepareNewGame();
    field().gameStarted = true;
    // A player with many fingers: each tile gets a finger of its own, lifted a frame later, or once
    // its long tile is full.
    struct Held {
        int finger;
        NoteSimple* tile;
    };
    std::vector<Held> down;
    down.reserve(16);
    int nextFinger = 1;
    auto playUntil = [&](int consumed) {
        while (engine().numTileConsumed < consumed && engine().currentState == GameState::Playing) {
            std::erase_if(down, [&](const Held& h) {
                bool lift = !h.tile->isLongNote || static_cast<NoteMulti*>(h.tile)->IsMoveCompleted();
                if (lift) host.Release(h.finger);
                return lift;
            });
            NoteSimple* next = field().GetLastNoteCanTouch();
            if (next && next->transform().position().y < field().GetBottomPosition().y + 120) {
                host.Press(MiddleOf(next->gameObject(), 60), nextFinger);
                down.push_back({nextFinger, next});
                nextFinger = nextFinger % 9 + 1;
            }
            host.Step();
        }
    };
    TouchStart();
    playUntil(410);  // a whole pass: every pooled tile and glow used, stars, a crown and two gifts
    ASSERT_EQ(engine().currentState, GameState::Playing) << engine().numTileConsumed;
    ASSERT_EQ(engine().currentNumStar, 4);
    {
        MuvraTest::AllocationScope probe;  // the counter is really in place
        auto p = std::make_unique<int>(1);
        ASSERT_EQ(probe.count(), 1u);
    }
    const int bigBefore = Counter::GetQuantity(Counter::KeyBigTile);
    log.capturing = false;  // the test's own copy of each line is not the game's
    MuvraTest::AllocationScope scope;
    playUntil(590);
    const uint64_t allocations = scope.count();
    log.capturing = true;
    ASSERT_EQ(engine().currentState, GameState::Playing) << engine().numTileConsumed;
    EXPECT_EQ(engine().currentNumStar, 4);
    EXPECT_GT(Counter::GetQuantity(Counter::KeyBigTile), bigBefore + 10);
    EXPECT_EQ(allocations, 0u);
}
