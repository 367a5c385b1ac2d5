#pragma once
// A look for a UI box: the picture (a painted look such as "ui_panel", a resource, or a picture made
// at run time) and its tint. Scene code keeps its looks as named constants so that every screen draws
// a primary button or a card the same way.
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace Platform {

struct Look {
    Sprite sprite;
    Color color = Color::white();
    // Touches stop on it; a decoration under text can let them through.
    bool raycastTarget = true;
};

}  // namespace Platform
