/*
 * Runs a row of up to four cells: Reset empties and renumbers them, SetTileData hands one a
 * record, and FlashError and Recover switch their look. They share mainTile, which SetTileData
 * appends to and Reset empties, so a reused row is reset before it is filled again.
 */
#include "gameplay/notes/TilesRow.h"

#include "content/tiles/TileData.h"
#include "gameplay/notes/Tile.h"
#include "platform/core/GameObject.h"

namespace Vantu::Keyfall {

void TilesRow::Awake() {
    tf = &transform();
    mainTile.reserve(4);
    Reset(-1);
}

void TilesRow::Reset(float height) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        Tile* tile = tiles[i];
        if (!tile) continue;
        tile->SetCurrentType(TileType::Empty);
        tile->SetInteractable(true);
        // Cell ids join row and column: row 12, cell 3 gets 123.
        tile->m_ID = m_ID * 10 + static_cast<int>(i);
        // Heights below 1, such as Awake's -1, empty the cells without resizing them.
        if (height >= 1) {
            tile->Reset();
            tile->SetTileHeight(height);
        }
    }
    mainTile.clear();
    rowHeight = height;
}

void TilesRow::SetTileData(int index, const TileData* data) {
    Tile* tile = GetTileAt(index);
    if (!tile) return;
    tile->SetTileData(data);
    // Null data and other kinds still reach the cell but leave it out of FlashError.
    if (data && (data->type == TileType::Normal || data->type == TileType::LongNote))
        mainTile.push_back(tile);
}

Tile* TilesRow::GetTileAt(int index) const {
    return index >= 0 && index < static_cast<int>(tiles.size()) ? tiles[index] : nullptr;
}

void TilesRow::SetInteractable(bool v) {
    for (Tile* t : tiles)
        if (t) t->SetInteractable(v);
}

void TilesRow::FlashError() {
    for (Tile* t : mainTile) {
        TileType base = t->GetBaseType();
        if (base == TileType::Normal || base == TileType::LongNote) t->Flash();
    }
}

void TilesRow::Recover() {
    for (Tile* t : tiles)
        if (t && t->CurrentType() == TileType::Error) t->Recover();
}

float TilesRow::GetPositionY() const {
    return eobTile ? eobTile->position().y : 0;
}

}  // namespace Vantu::Keyfall
