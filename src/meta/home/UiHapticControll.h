#pragma once
// The settings page's haptics switch: on or off in the local preference "HapticState" (1 on, default
// off), which the note field reads too; switching it on gives one short vibration as a sample.
#include <string>

#include "platform/core/Behaviour.h"

namespace Platform {
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class UiHapticControll : public Platform::Behaviour {
public:
    static constexpr const char* HAPTIC_STATE = "HapticState";
    Platform::Image* switchImage = nullptr;
    Platform::Label* lbState = nullptr;
    std::string onText = "ON", offText = "OFF";

    bool isOn() const { return on_; }
    void OnTouched();

protected:
    void Awake() override;
    void Start() override;

private:
    void Show();
    bool on_ = false;
};

}  // namespace Vantu::Keyfall
