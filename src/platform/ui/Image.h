#pragma once
// A UI picture: a look drawn as a box, which stops touches (raycastTarget) unless told not to.
#include "platform/render/Drawable.h"
#include "platform/render/Sprite.h"

namespace Platform {

class Image : public Drawable {
public:
    Image() { raycastTarget = true; }
    explicit Image(Sprite look, Vector2 drawnSize = {100, 100}, Color tint = Color::white())
        : sprite(std::move(look)), size(drawnSize) {
        color = tint;
        raycastTarget = true;
    }

    Sprite sprite;
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    Rect bounds() const;
    DrawKind drawKind() const override { return DrawKind::Image; }
    bool FillDrawItem(DrawItem& item) const override;
};

}  // namespace Platform
