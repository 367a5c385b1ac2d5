/*
 * Places a collectible tile on a column, takes the press and puts it back for reuse. Setup moves
 * it under the field's line root and shows it, Press counts and hides it, and Reset moves it under
 * the pool root. Without a field it keeps its present parent.
 */
#include "gameplay/display/Collectible.h"

#include "gameplay/engine/Counter.h"
#include "gameplay/engine/TileHaptics.h"
#include "gameplay/notes/TileField.h"
#include "platform/BoardGeometry.h"
#include "platform/core/GameObject.h"

using Platform::Vector3;

namespace Vantu::Keyfall::Collectible {

void Collectible::Awake() {
    _transform = &transform();
}

void Collectible::Setup(Vector3 spawnPos, int column) {
    indexColumn = column;
    auto* field = TileField::Of(world());
    if (field && field->LineRoot()) gameObject().SetParent(&field->LineRoot()->gameObject(), false);
    transform().SetLocalScale(Vector3::one());
    // Set after the parent, as the position is local to it: column 2 lies two column widths along
    // x.
    transform().SetLocalPosition({Platform::BoardGeometry::kColumnWidth * static_cast<float>(column),
                                  spawnPos.y + static_cast<float>(field ? field->FixStartHeight() : 0), 0});
    isClickable = true;
    gameObject().SetActive(true);
}

void Collectible::Press(TouchCover*) {
    // Stays false until Reset or the next Setup.
    isClickable = false;
    Counter::Count(Counter::KeyGift, 1);
    gameObject().SetActive(false);
    TileHaptics::VibrateWhenSwitchedOn(world());
}

void Collectible::Reset() {
    auto* field = TileField::Of(world());
    if (field && field->PoolRoot()) gameObject().SetParent(&field->PoolRoot()->gameObject(), false);
    transform().SetLocalPosition(Vector3::zero());
    transform().SetLocalScale(Vector3::one());
    isClickable = true;
}

}  // namespace Vantu::Keyfall::Collectible
