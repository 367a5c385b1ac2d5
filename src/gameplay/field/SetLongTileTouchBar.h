#pragma once
// The timing line: marks the height of the last judged touch, when the player has switched it on.
#include "gameplay/ports/GameplayEvent.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class Camera;
class GameObject;
}  // namespace Platform

class SetLongTileTouchBar : public Platform::Behaviour {
public:
    Platform::Camera* _cam = nullptr;
    int _depth = 1;
    Platform::GameObject* _touchBar = nullptr;
    static inline GameplayPorts::GameplayEvent onUpdateSyncLinePos;

    void LongTileTouch();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    int tileTouchToken_ = 0;
    int resetToken_ = 0;
};
