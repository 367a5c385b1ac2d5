#pragma once
// A gift on the board: touching it collects it. It is never missed and never a wrong touch.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class SpriteRenderer;
class Transform;
}  // namespace Platform
class TouchCover;
struct TileField;

namespace Vantu::Keyfall::Collectible {

enum class CollectibleType : int32_t { gift = 0 };

class Collectible : public Platform::Behaviour {
public:
    CollectibleType _type = CollectibleType::gift;
    Platform::SpriteRenderer* sprite = nullptr;
    Platform::Transform* _transform = nullptr;
    int indexColumn = 0;
    bool isClickable = true;

    // Lays the gift at `spawnPos` in `column` of `field`, the note field that made it (null: stays
    // where it is); the gift keeps the field to go back to its pool on Reset.
    void Setup(Platform::Vector3 spawnPos, int column, TileField* field);
    void Press(TouchCover* touchCover = nullptr);
    void Reset();

protected:
    void Awake() override;

private:
    TileField* field = nullptr;
};

}  // namespace Vantu::Keyfall::Collectible
