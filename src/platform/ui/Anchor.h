#pragma once
// Where a rectangle hangs from its parent: the nine points of the parent's box, the three bands that
// stretch across (top, middle, bottom) or down (left, centre, right), and the whole box. Each preset
// gives the anchors (fractions of the parent's box) and the pivot (fractions of the child's own box)
// that a designer would pick for it: a top bar pivots on its top edge, a left label on its left edge.
#include "platform/core/Math.h"

namespace Platform {

enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    TopStretch,     // across the top, fixed height
    MiddleStretch,  // across the middle, fixed height
    BottomStretch,  // across the bottom, fixed height
    LeftStretch,    // down the left side, fixed width
    CenterStretch,  // down the middle, fixed width
    RightStretch,   // down the right side, fixed width
    Stretch,        // the parent's whole box
};

struct AnchorPreset {
    Vector2 min;
    Vector2 max;
    Vector2 pivot;
};

constexpr AnchorPreset PresetOf(Anchor a) {
    switch (a) {
        case Anchor::TopLeft:
            return {{0, 1}, {0, 1}, {0, 1}};
        case Anchor::Top:
            return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
        case Anchor::TopRight:
            return {{1, 1}, {1, 1}, {1, 1}};
        case Anchor::Left:
            return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
        case Anchor::Center:
            return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
        case Anchor::Right:
            return {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
        case Anchor::BottomLeft:
            return {{0, 0}, {0, 0}, {0, 0}};
        case Anchor::Bottom:
            return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
        case Anchor::BottomRight:
            return {{1, 0}, {1, 0}, {1, 0}};
        case Anchor::TopStretch:
            return {{0, 1}, {1, 1}, {0.5f, 1}};
        case Anchor::MiddleStretch:
            return {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}};
        case Anchor::BottomStretch:
            return {{0, 0}, {1, 0}, {0.5f, 0}};
        case Anchor::LeftStretch:
            return {{0, 0}, {0, 1}, {0, 0.5f}};
        case Anchor::CenterStretch:
            return {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}};
        case Anchor::RightStretch:
            return {{1, 0}, {1, 1}, {1, 0.5f}};
        case Anchor::Stretch:
            return {{0, 0}, {1, 1}, {0.5f, 0.5f}};
    }
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
}

}  // namespace Platform
