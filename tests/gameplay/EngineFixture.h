#pragma once
// A run engine on the real board (note field, row markers 480 world units apart on a 9:16 screen), a
// view that writes down what it is told, and services over a configuration record. What the engine
// places is read from its own placement reports.
#include <vector>

#include "gameplay/board/BoardScene.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/Random.h"
#include "platform/render/Camera.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingRunView.h"
#include "support/TileDocumentBuilder.h"

namespace MuvraTest {

class EngineTest : public HeadlessTest {
protected:
    using KeyfallGamePlay = Vantu::Keyfall::KeyfallGamePlay;
    using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;
    using Placement = Vantu::Keyfall::KeyfallGamePlay::TilePlacement;
    struct Gift {
        int generated;
        Platform::Vector3 spawn;
        int column;
    };

    EngineTest() : refs(BoardScene::Build(world())), engine(*refs.gameplay), field(*refs.noteField) {
        Platform::Random::InitState(7);
        engine.services = &services;
        host.Step();
        engine.Initialize();
        engine.OnTilePlaced.Add([this](const Placement& p) { placed.push_back(p); });
        engine.OnGiftPlaced.Add([this](int n, Platform::Vector3 at, int c) { gifts.push_back({n, at, c}); });
    }
    void SetRowLength(float worldUnits) { refs.tileMarkArray[0]->SetLocalPosition({0, worldUnits, 0}); }
    void Load(const TileDocumentBuilder& b) {
        doc = b.Build();
        engine.SetLevelData(b.Level());
        engine.SetTilesData(&doc);
    }
    void Prepare() {
        placed.clear();
        gifts.clear();
        engine.PrepareNewGame();
    }
    // A touched normal tile, as the tile reports it.
    void Touch() {
        engine.TileFinished();
        engine.IncreaseAndShowScore(1);
    }
    int Score() { return Counter::Of(world()).GetQuantity(Counter::KeyScore); }
    float CameraY() const { return refs.fieldCamera->transform().localPosition().y; }

    BoardSceneRefs refs;
    KeyfallGamePlay& engine;
    InGameUIController& field;
    RecordingRunView view;
    Vantu::Keyfall::SimRunServices services;
    Vantu::Keyfall::SongTileData doc;
    std::vector<Placement> placed;
    std::vector<Gift> gifts;
};

}  // namespace MuvraTest
