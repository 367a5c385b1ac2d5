#pragma once
// What the run engine needs of the note field (InGameUIController implements it): the board's tiles
// in creation order, the touch reading and the scrolling. The engine never sees a tile object, only
// the three values of the newest tile that decide where the next one goes.
#include "content/tiles/TileData.h"
#include "gameplay/engine/BonusType.h"
#include "platform/core/Math.h"

namespace Vantu::Keyfall {

class KeyfallGamePlay;

// The most recently created tile of the board, as the engine reads it.
struct GeneratedTileInfo {
    const TileData* data = nullptr;  // its record
    int height = 0;                  // field units
    float y = 0;                     // bottom edge in field coordinates (spawn height + 1140)
};

class KeyfallNoteField {
public:
    virtual ~KeyfallNoteField() = default;

    // The note field's two run flags: touches are judged / the music may play.
    bool gameStarted = false;
    bool gameMusicStarted = false;

    virtual void Setup(KeyfallGamePlay* gameplay) = 0;
    virtual void ResetForNewGame() = 0;
    // False (and the note field's warning) when the board holds no tile.
    virtual bool GetLastNoteGenerate(GeneratedTileInfo& out) = 0;
    // data points into the engine's tile list and stays valid for the run.
    virtual void CreateNewNote(TileData* data, Platform::Vector3 spawnPos, int tileIndex, int column,
                               int height, bool withBonusTile, BonusType bonusType) = 0;
    virtual void CreateNewGift(Platform::Vector3 spawnPos, int column) = 0;
    virtual void OnProcessInputControl() = 0;
    virtual void ProcessUpdate(float speed) = 0;
};

}  // namespace Vantu::Keyfall
