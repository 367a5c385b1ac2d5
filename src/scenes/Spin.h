#pragma once
// Turns its object round at a steady rate: the loading indicator.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace Vantu::Keyfall {

class Spin : public Platform::Behaviour {
public:
    float degreesPerSecond = -360;

protected:
    void Update() override {
        transform().SetLocalRotation(transform().localRotation() +
                                     degreesPerSecond * world().time().deltaTime);
    }
};

}  // namespace Vantu::Keyfall
