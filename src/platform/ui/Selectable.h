#pragma once
// Base of what a touch can work: buttons, toggles, sliders. The UI input finds one by looking up
// from the topmost touchable drawable under the finger; it must be enabled, on an active object and
// interactable. Overriders of Awake and OnDisable call the base.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

class UIInput;

class Selectable : public Behaviour {
public:
    ~Selectable() override;

    bool interactable = true;
    // While pressed the object is drawn at this scale (1: no change).
    float pressedScale = 1;

    bool pressed() const { return pressed_; }

    // Called by the UI input. Points are in world units of the camera that draws the touched item.
    virtual void OnPress(Vector2 worldPoint);
    virtual void OnRelease();
    virtual void OnClick() {}
    // Sliders take the drag; everything else lets a scroll view have it.
    virtual bool takesDrag() const { return false; }
    virtual void OnDrag(Vector2 /*worldPoint*/) {}

protected:
    void Awake() override;
    void OnDisable() override;

private:
    UIInput* input_ = nullptr;
    bool pressed_ = false;
    Vector3 restScale_{1, 1, 1};
};

}  // namespace Platform
