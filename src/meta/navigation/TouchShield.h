#pragma once
// A moment's shield over every screen after a popup closes by itself (on a timer, not at a touch):
// a touch that lands just as it goes was aimed at the popup, and must not reach the page under it.
// It takes every touch for `seconds` of real time and then goes.
#include "platform/core/Behaviour.h"

namespace Platform {
class World;
}  // namespace Platform

namespace Vantu::Keyfall {

class TouchShield : public Platform::Behaviour {
public:
    static constexpr float SECONDS = 0.5f;
    static constexpr int SORTING_ORDER = 29999;  // over the screens and popups, under the loading cover
    static constexpr const char* OBJECT_NAME = "TouchShield";

    static TouchShield& Hold(Platform::World& world, float seconds = SECONDS);
    float secondsLeft() const { return secondsLeft_; }

protected:
    void Update() override;

private:
    float secondsLeft_ = 0;
};

}  // namespace Vantu::Keyfall
