/*
 * Stores a camera's view corners and width in static fields shared by all readers, so the last
 * Take wins. They are a snapshot and don't follow later camera moves.
 */
#include "meta/game/CameraData.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace Vantu::Keyfall {

void CameraData::Take(Platform::Camera& camera) {
    gameCamera = &camera;
    const float w = static_cast<float>(camera.world().screenWidth());
    const float h = static_cast<float>(camera.world().screenHeight());
    bottomLeft = camera.ScreenToWorldPoint({0, 0, 0}).xy();
    bottomRight = camera.ScreenToWorldPoint({w, 0, 0}).xy();
    topLeft = camera.ScreenToWorldPoint({0, h, 0}).xy();
    topRight = camera.ScreenToWorldPoint({w, h, 0}).xy();
    width = std::abs(bottomRight.x - bottomLeft.x);
}

void CameraData::OnEnable() {
    if (auto* camera = gameObject().GetComponent<Platform::Camera>()) Take(*camera);
}

void CameraData::OnDestroy() {
    // Clears the pointer only if it still names this object's camera, so a camera taken since then
    // is kept.
    if (gameCamera && &gameCamera->gameObject() == &gameObject()) gameCamera = nullptr;
}

}  // namespace Vantu::Keyfall
