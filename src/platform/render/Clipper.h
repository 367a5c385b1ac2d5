#pragma once
// A component that limits what is drawn (and can be touched) under its object to a world rect, like a
// scroll view's viewport. Nested clippers intersect.
#include "platform/core/Math.h"

namespace Platform {

class Clipper {
public:
    virtual ~Clipper() = default;
    virtual Rect ClipRectWorld() const = 0;
};

}  // namespace Platform
