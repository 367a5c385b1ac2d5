#pragma once
// A note field that keeps what the engine asks of it: the tiles and gifts it would place, in order,
// and the speeds it would scroll at. The newest tile is the one the engine reads back as "last".
#include <vector>

#include "gameplay/engine/KeyfallNoteField.h"

namespace MuvraTest {

class RecordingNoteField : public Vantu::Keyfall::KeyfallNoteField {
public:
    struct Note {
        Vantu::Keyfall::TileData* data;
        Platform::Vector3 spawn;
        int tileIndex, column, height;
        bool diamond;
    };
    struct Gift {
        Platform::Vector3 spawn;
        int column;
    };

    void Setup(Vantu::Keyfall::KeyfallGamePlay* g) override { gameplay = g; }
    void ResetForNewGame() override {
        notes.clear();
        gifts.clear();
        gameStarted = false;
        ++resets;
    }
    bool GetLastNoteGenerate(Vantu::Keyfall::GeneratedTileInfo& out) override {
        if (notes.empty()) return false;
        out = {notes.back().data, notes.back().height, notes.back().spawn.y + 1140};
        return true;
    }
    void CreateNewNote(Vantu::Keyfall::TileData* data, Platform::Vector3 spawn, int tileIndex, int column,
                       int height, bool withBonusTile, Vantu::Keyfall::BonusType) override {
        notes.push_back({data, spawn, tileIndex, column, height, withBonusTile});
    }
    void CreateNewGift(Platform::Vector3 spawn, int column) override { gifts.push_back({spawn, column}); }
    void OnProcessInputControl() override { ++inputReads; }
    void ProcessUpdate(float speed) override { speeds.push_back(speed); }

    Vantu::Keyfall::KeyfallGamePlay* gameplay = nullptr;
    std::vector<Note> notes;
    std::vector<Gift> gifts;
    std::vector<float> speeds;
    int inputReads = 0;
    int resets = 0;
};

}  // namespace MuvraTest
