#pragma once
// A value between minValue and maxValue set by touching or dragging along the track: the box of
// `track` (an image; its width is the travel). `handle` (optional) is moved to the value and `fill`
// (optional) grows from the track's left edge.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace Platform {

class GameObject;
class Image;

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Image* track = nullptr;
    GameObject* handle = nullptr;
    Image* fill = nullptr;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    float normalizedValue() const;
    void SetValue(float v, bool notify = true);

    void OnPress(Vector2 worldPoint) override;
    bool takesDrag() const override { return true; }
    void OnDrag(Vector2 worldPoint) override;

protected:
    void Start() override { ShowValue(); }

private:
    void SetFromPoint(Vector2 worldPoint);
    void ShowValue();
    float value_ = 0;
    float fillFullWidth_ = -1;
};

}  // namespace Platform
