/*
 * Describes a sprite as a placed box for the render list.
 */
#include "platform/render/SpriteRenderer.h"

namespace Platform {

Rect SpriteRenderer::bounds() const {
    bool fx = false, fy = false;
    return PlacedRect(size, pivot, fx, fy);
}

bool SpriteRenderer::FillDrawItem(DrawItem& item) const {
    item.flipX = flipX;
    item.flipY = flipY;
    // PlacedRect toggles the flips set above, so flipX together with a negative x scale cancels
    // out.
    item.rect = PlacedRect(size, pivot, item.flipX, item.flipY);
    item.look = sprite.name;
    return item.rect.width > 0 && item.rect.height > 0;
}

}  // namespace Platform
