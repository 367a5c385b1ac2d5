#pragma once
// A viewport (a box of `viewportSize` centred on its object) through which `content`, a child, is
// dragged. The offset is how far the content has moved: down the list (vertical, content goes up) or
// along it (horizontal, content goes left), from 0 to contentSize − viewportSize. After a drag the
// content glides on and slows (decelerationRate of the speed left after one second) and stops at
// the ends. What is under it is drawn and touchable only inside the viewport. Under a UI canvas the
// viewport is the object's rectangle (keep its pivot in the centre) and the content's size its
// rectangle's; the mouse wheel over the viewport scrolls it too.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Clipper.h"

namespace Platform {

class GameObject;
class UIInput;

class ScrollView : public Behaviour, public Clipper {
public:
    GameObject* content = nullptr;
    Vector2 viewportSize{100, 100};
    Vector2 contentSize{0, 0};  // taken from a GridLayout on the content when it has one
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    Vector2 maxOffset() const;
    Vector2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    // 0 at the top (or left), 1 at the end.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    // Brings a descendant of the content to the middle of the viewport (as far as the ends allow),
    // at once or over `seconds` with an ease-out.
    void ScrollTo(const GameObject& item, float seconds = 0);
    void StopMovement() { velocity_ = {}; }
    // Where the content rests at offset zero (the UI layout sets it each time it lays the content out).
    void SetContentOrigin(Vector3 localPosition);
    // How far one notch of a mouse wheel moves the content, in world units.
    float wheelStep = 160;

    // Called by the UI input, in world units.
    void BeginDrag();
    void Drag(Vector2 worldDelta, float deltaTime);
    void EndDrag();

    Rect ClipRectWorld() const override;

    ~ScrollView() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Vector2 Clamp(Vector2 o) const;
    void Place();
    Vector2 ToLocal(Vector2 worldDelta) const;
    UIInput* input_ = nullptr;
    Vector2 offset_{};
    Vector2 velocity_{};
    Vector3 contentOrigin_{};
    bool originKnown_ = false;
    bool dragging_ = false;
};

}  // namespace Platform
