#pragma once
// What a simulated run needs of the program that hosts it: the World, touches at screen points (pixels,
// origin lower left) and one frame step. The headless host and the desktop window both provide it.
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace Vantu::Keyfall {

class RunTouchHost {
public:
    virtual ~RunTouchHost() = default;
    virtual Platform::World& world() = 0;
    virtual void Press(Platform::Vector2 screenPoint, int fingerId) = 0;
    virtual void Release(int fingerId) = 0;
    virtual void StepFrame() = 0;
    virtual double frameSeconds() const = 0;
};

}  // namespace Vantu::Keyfall
