/*
 * Moves a gift through its life on the board: Setup places and shows it, Press counts it and hides
 * it, and Reset hands it back to the pool of the field that Setup stored. Reset leaves the active
 * state alone, so only the next Setup shows a pressed gift again.
 */
#include "gameplay/display/Collectible.h"

#include "gameplay/engine/BoardGeometry.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/TileHaptics.h"
#include "gameplay/notes/TileField.h"
#include "platform/core/GameObject.h"

using Platform::Vector3;

namespace Vantu::Keyfall::Collectible {

void Collectible::Awake() {
    _transform = &transform();
}

void Collectible::Setup(Vector3 spawnPos, int column, TileField* _field) {
    indexColumn = column;
    field = _field;
    if (field && field->lineRoot) gameObject().SetParent(&field->lineRoot->gameObject(), false);
    transform().SetLocalScale(Vector3::one());
    // Only the y of `spawnPos` is used; x comes from the column, so column 2 lies at 2 * 272 =
    // 544.
    transform().SetLocalPosition({Vantu::Keyfall::BoardGeometry::kColumnWidth * static_cast<float>(column),
                                  spawnPos.y + static_cast<float>(field ? field->fixStartHeight : 0), 0});
    isClickable = true;
    gameObject().SetActive(true);
}

void Collectible::Press(TouchCover*) {
    isClickable = false;
    Counter::Of(world()).Count(Counter::KeyGift, 1);
    gameObject().SetActive(false);
    TileHaptics::VibrateWhenSwitchedOn(world());
}

void Collectible::Reset() {
    if (field && field->poolRoot) gameObject().SetParent(&field->poolRoot->gameObject(), false);
    transform().SetLocalPosition(Vector3::zero());
    transform().SetLocalScale(Vector3::one());
    isClickable = true;
}

}  // namespace Vantu::Keyfall::Collectible
