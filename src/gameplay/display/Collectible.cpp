#include "gameplay/display/Collectible.h"

#include "gameplay/engine/Counter.h"
#include "gameplay/engine/TileHaptics.h"
#include "gameplay/field/InGameUIController.h"
#include "platform/core/GameObject.h"

using Platform::Vector3;

namespace Vantu::Keyfall::Collectible {

void Collectible::Awake() {
    _transform = &transform();
}

void Collectible::Setup(Vector3 spawnPos, int column) {
    indexColumn = column;
    auto& field = InGameUIController::Instance();
    if (field.lineRoot) gameObject().SetParent(&field.lineRoot->gameObject(), false);
    transform().SetLocalScale(Vector3::one());
    transform().SetLocalPosition({static_cast<float>(InGameUIController::tileWidth * column),
                                  spawnPos.y + static_cast<float>(field.fixStartHeight), 0});
    isClickable = true;
    gameObject().SetActive(true);
}

void Collectible::Press(TouchCover*) {
    isClickable = false;
    Counter::Count(Counter::KeyGift, 1);
    gameObject().SetActive(false);
    TileHaptics::VibrateWhenSwitchedOn();
}

void Collectible::Reset() {
    auto& field = InGameUIController::Instance();
    if (field.poolRoot) gameObject().SetParent(&field.poolRoot->gameObject(), false);
    transform().SetLocalPosition(Vector3::zero());
    transform().SetLocalScale(Vector3::one());
    isClickable = true;
}

}  // namespace Vantu::Keyfall::Collectible
