// The board as a player sees it, drawn by the software renderer at 540 × 960: the start tile before
// the run, black tiles where the engine placed them, the red marker after a wrong touch. Pictures are
// kept in the build's screens/ folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessAudio.h"
#include "backends/sdl/render/Offscreen.h"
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
using Placement = Vantu::Keyfall::KeyfallGamePlay::TilePlacement;

namespace {

const std::string kScreens = std::string(MUVRA_BINARY_DIR) + "/screens/";
constexpr int kW = 540, kH = 960;

float Luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class BoardScreen : public testing::Test {
protected:
    HeadlessHost host{kW, kH};
    Offscreen screen{kW, kH};
    BoardSceneRefs board;
    Vantu::Keyfall::SongTileData doc;
    Vantu::Keyfall::SimRunServices services;
    std::vector<Placement> trace;

    void SetUp() override {
        Counter::Clear();
        HeadlessAudio::Install(host.world());
        board = BoardScene::Build(host.world());
        host.Step();
        MuvraTest::TileDocumentBuilder song("screens");
        song.Normals(6).Long(192).Normals(4).Dual().Normals(30);
        doc = song.Build();
        auto& engine = *board.gameplay;
        engine.services = &services;
        engine.OnTilePlaced.Add([this](const Placement& p) { trace.push_back(p); });
        engine.Initialize();
        engine.SetLevelData(song.Level());
        engine.SetTilesData(&doc);
        engine.PrepareNewGame();
        board.noteField->gameStarted = true;
        host.StepSeconds(0.7);  // the start tile's loading look passes
    }

    // The screen pixel (top-left origin) of a point of the note layer.
    SDL_Point PixelOfField(float x, float y) {
        Vector3 w = board.lineRoot->TransformPoint({x, y, 0});
        Vector3 s = board.fieldCamera->WorldToScreenPoint(w);
        return {static_cast<int>(s.x), static_cast<int>(kH - s.y)};
    }
    Vector2 ScreenOfField(float x, float y) {
        Vector3 s = board.fieldCamera->WorldToScreenPoint(board.lineRoot->TransformPoint({x, y, 0}));
        return {s.x, s.y};
    }
    Color FieldPixel(float x, float y) {
        SDL_Point p = PixelOfField(x, y);
        return screen.Pixel(p.x, p.y);
    }
    void Shoot(const std::string& name) {
        screen.Render(host.world());
        ASSERT_TRUE(screen.SavePng(kScreens + name));
    }
    // A placed normal tile whose middle is on screen now.
    const Placement* VisibleNormal() {
        for (const Placement& p : trace) {
            if (p.type != Vantu::Keyfall::TileType::Normal) continue;
            SDL_Point px = PixelOfField(272.0f * p.column + 136, p.y + 1140 + 240);
            if (px.y > 100 && px.y < kH - 100) return &p;
        }
        return nullptr;
    }
};

TEST_F(BoardScreen, BeforeTheRunTheStartTileWaitsInBlue) {
    Shoot("board_start.png");
    Vector3 at = board.noteStart->transform().localPosition();
    Color start = FieldPixel(at.x + 136, at.y + 120);
    EXPECT_GT(start.b, 0.6f);
    EXPECT_GT(start.b, start.r + 0.25f);
    // Beside it the board is pale: no tile has come into view yet.
    Color beside = FieldPixel(at.x + 272 * 2 + 136, at.y + 240);
    EXPECT_GT(Luma(beside), 0.75f);
}

TEST_F(BoardScreen, MidRunBlackTilesAreWhereTheTraceSaysAndAWrongTouchLeavesARedMarker) {
    Vector3 at = board.noteStart->transform().localPosition();
    host.Tap(ScreenOfField(at.x + 136, at.y + 200));
    host.StepSeconds(1.5);
    ASSERT_EQ(board.gameplay->currentState, GameState::Playing);
    // Keep the run alive by touching each tile as it comes down, for a while.
    for (int frame = 0; frame < 90; ++frame) {
        if (NoteSimple* next = board.noteField->GetLastNoteCanTouch()) {
            Vector3 s =
                board.fieldCamera->WorldToScreenPoint(next->transform().position() + Vector3{136, 120, 0});
            if (s.y < kH * 0.3f) host.Tap({s.x, s.y}, 1);
        }
        host.Step();
    }
    ASSERT_EQ(board.gameplay->currentState, GameState::Playing);
    Shoot("board_midrun.png");
    int checked = 0;
    for (const Placement& p : trace) {
        if (p.type != Vantu::Keyfall::TileType::Normal) continue;
        SDL_Point px = PixelOfField(272.0f * p.column + 136, p.y + 1140 + 240);
        if (px.y < 150 || px.y > kH - 150) continue;
        // Untouched tiles are ink; touched ones have faded towards the board.
        bool touched = false;
        for (NoteSimple* n : board.noteField->listNoteActive)
            if (n->tileIndex == p.tile) touched = n->GetFinish();
        if (touched) continue;
        EXPECT_LT(Luma(screen.Pixel(px.x, px.y)), 0.2f) << "tile " << p.tile;
        ++checked;
    }
    EXPECT_GE(checked, 2);

    // A touch on an empty cell of a tile's row, above the start area: the run is lost there.
    const Placement* p = VisibleNormal();
    ASSERT_NE(p, nullptr);
    int empty = (p->column + 2) % 4;
    float rowMiddle = p->y + 1140 + 240;
    host.Tap(ScreenOfField(272.0f * empty + 136, rowMiddle), 2);
    host.Step(3);
    Shoot("board_wrong_touch.png");
    EXPECT_EQ(board.gameplay->currentState, GameState::GameOver);
    Color marker = FieldPixel(272.0f * empty + 136, rowMiddle);
    EXPECT_GT(marker.r, 0.7f);
    EXPECT_LT(marker.g, 0.45f);
}

}  // namespace

namespace {

TEST_F(BoardScreen, ADiamondTileAndAGiftShowTheirLooksOnTheBoard) {
    // A tile with a diamond tile two columns over, and a gift, in view above the start tile.
    static Vantu::Keyfall::TileData tile;
    tile.type = Vantu::Keyfall::TileType::Normal;
    board.noteField->CreateNewNote(&tile, {0, 600 - 1140, 0}, 99, 0, 480, true,
                                   Vantu::Keyfall::BonusType::Diamond);
    board.noteField->CreateNewGift({0, 1200 - 1140, 0}, 3);
    host.Step();
    Shoot("board_rewards.png");
    Color gem = FieldPixel(272 * 2 + 136, 600 + 240);
    EXPECT_GT(gem.b, 0.8f);
    EXPECT_GT(gem.b, gem.r + 0.2f);
    Color gift = FieldPixel(272 * 3 + 136 - 40, 1200 + 60);  // the box beside its ribbon
    EXPECT_GT(gift.r, 0.8f);
    EXPECT_LT(gift.g, 0.5f);
}

}  // namespace
