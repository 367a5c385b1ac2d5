/*
 * Shows one tile of the board from its TileData and changes its look as it is tapped or held.
 * SetTileData and SetCurrentType both end in RefreshView, which picks the sprites from type. The
 * type can move on from the data, as when a tap turns it to Tapped, while GetBaseType still
 * reports what the data says.
 */
#include "gameplay/notes/Tile.h"

#include "content/tiles/TileData.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace Vantu::Keyfall {

// Indexed by the numeric value of TileType in RefreshView, so the order here must follow that
// enum.
const std::array<std::string, 9> Tile::spriteNames = {
    "tile_white", "tile_black", "finishedTile", "bonus_tile_music", "bonus_tile_life",
    "tile_miss",  "long_head",  "black",        "long_tilelight"};
// GetNotesData returns a reference, so the empty case needs a list that outlives the call.
const std::vector<NoteData> Tile::emptyListNote;

void Tile::Awake() {
    if (touchSprite) touchSprite->gameObject().SetActive(false);
}

void Tile::Start() {
    // A negative height means not yet measured; a height already set is kept.
    if (touchSpriteInitialHeight < 0 && touchSprite) touchSpriteInitialHeight = touchSprite->size.y;
    if (touchSprite) touchSprite->gameObject().SetActive(false);
}

void Tile::SetTileData(const TileData* value) {
    tileData = value;
    if (!value) {
        Platform::Log::Info("Tile data is null");
        hasData = false;
        return;
    }
    hasData = true;
    type = value->type;
    RefreshView();
}

void Tile::SetCurrentType(TileType value) {
    type = value;
    RefreshView();
}

TileType Tile::GetBaseType() const {
    return hasData && tileData ? tileData->type : TileType::Empty;
}

const std::vector<NoteData>& Tile::GetNotesData() const {
    return hasData && tileData ? tileData->notes : emptyListNote;
}

void Tile::RefreshView() {
    if (type == TileType::LongNote) {
        if (sprite) sprite->sprite = longNoteSprite;
        if (headSprite) headSprite->gameObject().SetActive(true);
        // Undoes the growth left by an earlier hold.
        if (touchSprite) touchSprite->size.y = touchSpriteInitialHeight;
        return;
    }
    auto index = static_cast<size_t>(type);
    if (sprite && index < spriteNames.size()) sprite->sprite = spriteNames[index];
    if (headSprite) headSprite->gameObject().SetActive(false);
    if (touchSprite) touchSprite->gameObject().SetActive(false);
}

void Tile::Reset() {
    if (touchSprite) touchSprite->gameObject().SetActive(false);
    // The data pointer and type stay, but the getters check hasData and report Empty and no notes.
    hasData = false;
}

void Tile::Tap() {
    if (!interactable) return;
    // Judged by the data's type, so a tile without data counts as Empty and ignores the tap, as
    // does a long note.
    TileType base = GetBaseType();
    if (base == TileType::Normal)
        SetCurrentType(TileType::Tapped);
    else if (base == TileType::Bonus || base == TileType::Heart)
        gameObject().SetActive(false);
}

void Tile::Hold() {
    Tap();
}

bool Tile::ShowHoldEffect(float height, bool isBeginToShow) {
    if (!touchSprite) return false;
    if (isBeginToShow) {
        touchSprite->gameObject().SetActive(true);
        touchSprite->size.y = touchSpriteInitialHeight;
        return true;
    }
    // height is the total growth, not a step. From an initial 100 on a 480 sprite, 300 gives 400
    // and true; 380 would reach 480, so the size stays and false tells the caller the fill has no
    // room left.
    float grown = touchSpriteInitialHeight + height;
    if (sprite && grown < sprite->size.y) {
        touchSprite->size.y = grown;
        return true;
    }
    return false;
}

void Tile::SetTileHeight(float h) {
    if (sprite) sprite->size.y = h;
}

}  // namespace Vantu::Keyfall
