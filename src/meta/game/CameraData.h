#pragma once
// The game camera's view in world units, kept where the board's pieces read it: the camera, the four
// corners of its view and its width, taken whenever the component is enabled.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Camera;
}

namespace Vantu::Keyfall {

class CameraData : public Platform::Behaviour {
public:
    static inline Platform::Camera* gameCamera = nullptr;
    static inline Platform::Vector2 bottomLeft, bottomRight, topLeft, topRight;
    static inline float width = 0;

    // Reads the view of `camera` into the static fields.
    static void Take(Platform::Camera& camera);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Vantu::Keyfall
