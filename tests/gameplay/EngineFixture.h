#pragma once
// A run engine on a bare board: row markers 480 world units apart, a note field and a view that
// record what they are asked, and services over a configuration record.
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/Random.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingNoteField.h"
#include "support/RecordingRunView.h"
#include "support/TileDocumentBuilder.h"

namespace MuvraTest {

class EngineTest : public HeadlessTest {
protected:
    using KeyfallGamePlay = Vantu::Keyfall::KeyfallGamePlay;
    using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

    EngineTest() {
        Platform::Random::InitState(7);
        auto& root = world().CreateObject("board");
        engine.tileMarkArray = {&root.AddChild("mark0").At({0, 480, 0}).transform(),
                                &root.AddChild("mark1").At({0, 0, 0}).transform()};
        engine.noteField = &field;
        engine.services = &services;
        engine.Initialize();
    }
    void SetRowLength(float worldUnits) { engine.tileMarkArray[0]->SetLocalPosition({0, worldUnits, 0}); }
    void Load(const TileDocumentBuilder& b) {
        doc = b.Build();
        engine.SetLevelData(b.Level());
        engine.SetTilesData(&doc);
    }
    // A touched normal tile, as the tile reports it.
    void Touch() {
        engine.TileFinished();
        engine.IncreaseAndShowScore(1);
    }
    int Score() const { return Counter::GetQuantity(Counter::KeyScore); }

    KeyfallGamePlay& engine = world().CreateObject("gameplay").AddComponent<KeyfallGamePlay>();
    RecordingNoteField field;
    RecordingRunView view;
    Vantu::Keyfall::SimRunServices services;
    Vantu::Keyfall::SongTileData doc;
};

}  // namespace MuvraTest
