#pragma once
// A cell of a row-based board view, drawn by the kind of tile it holds.
#include <array>
#include <string>
#include <vector>

#include "content/tiles/NoteData.h"
#include "content/tiles/TileType.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class SpriteRenderer;
}

namespace Vantu::Keyfall {

class TileData;

class Tile : public Platform::Behaviour {
public:
    // Look names by tile kind (Empty … LongNoteTapped).
    static const std::array<std::string, 9> spriteNames;
    static inline const std::string longNoteSprite = "black";
    // The touch sprite height of the first tile that started; −1 before.
    static inline float touchSpriteInitialHeight = -1;
    static const std::vector<NoteData> emptyListNote;

    Platform::SpriteRenderer* sprite = nullptr;
    Platform::SpriteRenderer* headSprite = nullptr;
    Platform::SpriteRenderer* touchSprite = nullptr;
    bool hasData = false;
    int m_ID = 0;
    const TileData* tileData = nullptr;
    bool interactable = true;
    TileType type = TileType::Normal;

    void SetTileData(const TileData* value);
    void SetCurrentType(TileType value);
    TileType CurrentType() const { return type; }
    TileType GetBaseType() const;
    const std::vector<NoteData>& GetNotesData() const;
    void Reset();
    void Tap();
    void Hold();
    bool ShowHoldEffect(float height, bool isBeginToShow);
    void Flash() { SetCurrentType(TileType::Error); }
    void Recover() { SetCurrentType(GetBaseType()); }
    void SetTileHeight(float h);
    void SetInteractable(bool v) { interactable = v; }

protected:
    void Awake() override;
    void Start() override;

private:
    void RefreshView();
};

}  // namespace Vantu::Keyfall
