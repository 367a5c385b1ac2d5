// The column keys on the real board: D starts the run from the start tile in the first column, and
// the key of a tile's column touches it as it reaches the bottom.
#include <gtest/gtest.h>

#include "backends/headless/HeadlessAudio.h"
#include "backends/sdl/SdlEvents.h"
#include "gameplay/board/BoardScene.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteStart.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/HeadlessFixture.h"
#include "support/TileDocumentBuilder.h"

using namespace Platform;
using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

namespace {

class ColumnKeys : public testing::Test {
protected:
    HeadlessHost host{540, 960};
    SdlEvents events;
    BoardSceneRefs board;
    Vantu::Keyfall::SongTileData doc;
    Vantu::Keyfall::SimRunServices services;

    void SetUp() override {
        Counter::Clear();
        HeadlessAudio::Install(host.world());
        events.SetGeometry({0, 0, 540, 960}, 540, 960, 1);
        board = BoardScene::Build(host.world());
        host.Step();
        MuvraTest::TileDocumentBuilder song("keys");
        song.Normals(40);
        doc = song.Build();
        auto& engine = *board.gameplay;
        engine.services = &services;
        engine.Initialize();
        engine.SetLevelData(song.Level());
        engine.SetTilesData(&doc);
        engine.PrepareNewGame();
        board.noteField->gameStarted = true;
        host.StepSeconds(0.7);
    }
    void Key(int column, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        static constexpr SDL_Keycode kKeys[4] = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};
        e.key.keysym.sym = kKeys[column];
        events.Handle(e, host.world());
    }
    void Tap(int column) {
        Key(column, true);
        host.Step();
        Key(column, false);
        host.Step();
    }
};

TEST_F(ColumnKeys, TheFirstColumnsKeyStartsTheRunAndEachTileIsTouchedByItsColumnsKey) {
    ASSERT_EQ(board.noteStart->transform().localPosition().x, 0) << "the start tile stands in column 0";
    Tap(1);  // an empty cell below every row: nothing happens
    EXPECT_EQ(board.gameplay->currentState, GameState::Initialized);
    Tap(0);
    ASSERT_EQ(board.gameplay->currentState, GameState::Playing);

    // Each tile, when its bottom edge is at the bottom line, is touched by the key of its column.
    int touched = 0;
    for (int frame = 0; frame < 60 * 8 && board.gameplay->currentState == GameState::Playing; ++frame) {
        NoteSimple* next = board.noteField->GetLastNoteCanTouch();
        if (next) {
            float bottom = board.noteField->GetBottomPosition().y;
            if (next->transform().position().y <= bottom + 20) {
                Tap(next->indexColumn);
                ++touched;
                continue;
            }
        }
        host.Step();
    }
    EXPECT_EQ(board.gameplay->currentState, GameState::Playing);
    EXPECT_GE(touched, 12);
    EXPECT_EQ(Counter::GetQuantity(Counter::KeySmallTile), touched);
}

TEST_F(ColumnKeys, OneKeyPressIsOneTouch) {
    const int column = static_cast<int>(board.noteStart->transform().localPosition().x / 272);
    Key(column, true);
    host.Step();
    const auto& records = board.noteField->dicTouchCover;
    // Finger 0's record stands for automatic play; besides it the key is the one finger down.
    EXPECT_EQ(records.size() - (records.contains(0) ? 1 : 0), 1u);
    EXPECT_TRUE(records.contains(InGameUIController::KEY_FINGER_BASE + column));
    EXPECT_EQ(board.gameplay->currentState, GameState::Playing);
    Key(column, false);
    host.Step();
    EXPECT_EQ(records.size() - (records.contains(0) ? 1 : 0), 0u);
}

}  // namespace
