#pragma once
// Lines up the active children of its object one after another, top to bottom (Vertical) or left to
// right (Horizontal), inside the object's box less `padding`, `spacing` apart. A child keeps its own
// length along the line (its sizeDelta) unless `expandChildren` shares the line's whole length out
// equally; across the line it fills the box when `stretchAcross` is set, else keeps its size and is
// centred. The line as a whole sits at the start, centre or end (`alignment`). With `fitToContent`
// the object takes the line's length itself (a list in a scroll view). Inactive children leave the
// line, so hiding a button closes the gap.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

class RectTransform;

struct Padding {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
public:
    enum class Axis { Vertical, Horizontal };
    enum class Alignment { Start, Center, End };

    LayoutGroup() = default;
    explicit LayoutGroup(Axis a, float space = 0) : axis(a), spacing(space) {}

    Axis axis = Axis::Vertical;
    float spacing = 0;
    Padding padding;
    Alignment alignment = Alignment::Center;
    bool expandChildren = false;
    bool stretchAcross = false;
    bool fitToContent = false;

    // Length along the line of the active children, spacing and padding included.
    float ContentLength() const;
    // Places the active children inside `box` (the object's own box, in its own space).
    void LayOutChildren(const Rect& box) const;
};

}  // namespace Platform
