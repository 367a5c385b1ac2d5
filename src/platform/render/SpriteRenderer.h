#pragma once
// Draws a sprite (a named look) as a box of `size` world units, scaled by the transform.
#include "platform/render/Drawable.h"
#include "platform/render/Sprite.h"

namespace Platform {

class SpriteRenderer : public Drawable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite look, Vector2 drawnSize = {1, 1}, Color tint = Color::white(),
                            int order = 0)
        : sprite(std::move(look)), size(drawnSize) {
        color = tint;
        sortingOrder = order;
    }

    Sprite sprite;
    Vector2 size{1, 1};         // world units before the transform's scale
    Vector2 pivot{0.5f, 0.5f};  // 0–1 of the box: (0.5, 0.5) centres it on the transform
    bool flipX = false;
    bool flipY = false;

    // The drawn box in world units.
    Rect bounds() const;

    DrawKind drawKind() const override { return DrawKind::Sprite; }
    bool FillDrawItem(DrawItem& item) const override;
};

}  // namespace Platform
