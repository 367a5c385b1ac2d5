/*
 * Groups four cell pointers, any of which may be null, with the row's number and height;
 * SetTileData decides which cells FlashError can reach until the next Reset.
 */
#pragma once
// Four cells of a row-based board view.
#include <array>
#include <vector>

#include "platform/core/Behaviour.h"

namespace Platform {
class Transform;
}

namespace Vantu::Keyfall {

class Tile;
class TileData;

class TilesRow : public Platform::Behaviour {
public:
    std::array<Tile*, 4> tiles{};
    std::vector<Tile*> mainTile;  // the cells that carry a tile record
    Platform::Transform* eobTile = nullptr;
    // The last height given to Reset, stored even when it is too small to resize the cells.
    float rowHeight = -1;
    int m_ID = 0;
    Platform::Transform* tf = nullptr;

    void Reset(float height);
    void SetTileData(int index, const TileData* data);
    Tile* GetTileAt(int index) const;
    const std::vector<Tile*>& GetMainTiles() const { return mainTile; }
    void SetInteractable(bool v);
    void FlashError();
    void Recover();
    // The y of eobTile's position, or 0 without one.
    float GetPositionY() const;
    float RowHeight() const { return rowHeight; }
    int ID() const { return m_ID; }
    void OnTileItemHold() {}
    void OnTileItemClicked() {}

protected:
    void Awake() override;
};

}  // namespace Vantu::Keyfall
