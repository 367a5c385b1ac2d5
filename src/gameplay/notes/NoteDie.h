#pragma once
// The red marker left where a wrong touch landed.
#include "platform/core/Behaviour.h"

namespace Platform {
class SpriteRenderer;
}

class NoteDie : public Platform::Behaviour {
public:
    Platform::SpriteRenderer* sprite = nullptr;
    // Stretches the marker over a row of `height` field units.
    void Setup(float height);
};
