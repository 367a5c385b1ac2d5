#pragma once
// The part of the screen a notch, rounded corners or the home indicator do not cover. The backend (or
// a test) sets the insets in screen pixels on the World's SafeAreaInsets; an object with a SafeArea
// then fills its parent's box less those insets, in canvas units, so bars and buttons stay reachable.
#include "platform/core/Behaviour.h"

namespace Platform {

class World;

struct SafeAreaInsets {
    SafeAreaInsets() = default;
    explicit SafeAreaInsets(World&) {}               // as a World service: world.Service<SafeAreaInsets>()
    float top = 0, bottom = 0, left = 0, right = 0;  // screen pixels
};

class SafeArea : public Behaviour {};

}  // namespace Platform
