#pragma once
// An orthographic camera: orthographicSize is half the view's height in world units; the view's width
// follows the screen's shape. Screen points are pixels with the origin at the lower left.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

class Camera : public Behaviour {
public:
    float orthographicSize = 5;
    int depth = 0;                       // cameras draw in increasing depth
    uint32_t cullingMask = 0xffffffffu;  // layers this camera draws
    Color backgroundColor = Color::black();
    bool clearsBackground = true;
    // The part of the screen this camera draws to, as fractions of the screen (letterboxing).
    Rect viewport{0, 0, 1, 1};

    float aspect() const;  // width ÷ height of the camera's pixel rectangle
    Rect pixelRect() const;
    float viewHeight() const { return orthographicSize * 2; }
    float viewWidth() const { return viewHeight() * aspect(); }

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The world-space view corners: lower left and upper right.
    Vector2 ViewMin() const;
    Vector2 ViewMax() const;
    bool DrawsLayer(int layer) const { return (cullingMask >> layer) & 1u; }

    // The camera tagged "MainCamera", else the first active camera; nullptr when there is none.
    static Camera* main();
    // The camera an object is seen through: the main camera when it draws the object's layer, else
    // the deepest enabled camera that does; nullptr when none does.
    static Camera* Drawing(const GameObject& object);
};

}  // namespace Platform
