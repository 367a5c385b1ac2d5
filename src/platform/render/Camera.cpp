/*
 * Converts points between world units, viewport fractions and screen pixels, and chooses which
 * camera to use. Screen conversions go through the viewport ones, which centre the view on the
 * camera's position and ignore its rotation.
 */
#include "platform/render/Camera.h"

#include <vector>

#include "platform/core/World.h"

namespace Platform {

Rect Camera::pixelRect() const {
    const World& w = world();
    float sw = static_cast<float>(w.screenWidth()), sh = static_cast<float>(w.screenHeight());
    return {viewport.x * sw, viewport.y * sh, viewport.width * sw, viewport.height * sh};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty rectangle counts as square, avoiding a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 c = transform().position();
    // Viewport 0.5 is the camera's centre. With orthographicSize 5 and aspect 2 the view is 20 by
    // 10, so (1, 0) lies 10 right of and 5 below it.
    return {c.x + (v.x - 0.5f) * viewWidth(), c.y + (v.y - 0.5f) * viewHeight(), v.z + c.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    Vector3 c = transform().position();
    float w = viewWidth(), h = viewHeight();
    // The inverse of ViewportToWorldPoint; a view without extent maps to the centre.
    return {w > 0 ? (p.x - c.x) / w + 0.5f : 0.5f, h > 0 ? (p.y - c.y) / h + 0.5f : 0.5f, p.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Rect r = pixelRect();
    Vector3 v{r.width > 0 ? (s.x - r.x) / r.width : 0.5f, r.height > 0 ? (s.y - r.y) / r.height : 0.5f, s.z};
    return ViewportToWorldPoint(v);
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    Rect r = pixelRect();
    Vector3 v = WorldToViewportPoint(p);
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector2 Camera::ViewMin() const {
    Vector3 p = ViewportToWorldPoint({0, 0, 0});
    return {p.x, p.y};
}

Vector2 Camera::ViewMax() const {
    Vector3 p = ViewportToWorldPoint({1, 1, 0});
    return {p.x, p.y};
}

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    // Reused: game code asks for the main camera every frame.
    static std::vector<Camera*> cams;
    cams.clear();
    w->FindObjectsOfType<Camera>(cams);
    // The tag is tried over the whole list first, so a tagged camera wins wherever it stands,
    // unless it is disabled.
    for (Camera* c : cams)
        if (c->gameObject().CompareTag("MainCamera") && c->enabled()) return c;
    for (Camera* c : cams)
        if (c->enabled()) return c;
    return nullptr;
}

}  // namespace Platform

namespace Platform {

Camera* Camera::Drawing(const GameObject& object) {
    int layer = object.layer();
    // Shifting the 32-bit mask by such a layer would be undefined.
    if (layer < 0 || layer > 31) return nullptr;
    Camera* m = main();
    if (m && m->DrawsLayer(layer)) return m;
    static std::vector<Camera*> cams;
    cams.clear();
    object.world().FindObjectsOfType<Camera>(cams);
    Camera* best = nullptr;
    for (Camera* c : cams)
        if (c->enabled() && c->DrawsLayer(layer) && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace Platform
