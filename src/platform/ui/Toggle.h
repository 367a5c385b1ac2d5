#pragma once
// An on/off switch: a click flips it. `checkmark` (optional) is shown only while on.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace Platform {

class Drawable;

class Toggle : public Selectable {
public:
    Toggle() = default;
    explicit Toggle(bool on) : isOn_(on) {}

    bool isOn() const { return isOn_; }
    // Changes the state; listeners hear of it unless told not to.
    void SetIsOn(bool on, bool notify = true);
    void OnClick() override;

    Drawable* checkmark = nullptr;
    std::vector<std::function<void(bool)>> onValueChanged;

protected:
    void Start() override { ShowState(); }

private:
    void ShowState();
    bool isOn_ = false;
};

}  // namespace Platform
