/*
 * Places the picture's box from its size and pivot, and declines to draw one without positive
 * width and height.
 */
#include "platform/ui/Image.h"

namespace Platform {

Rect Image::bounds() const {
    bool fx = false, fy = false;
    return PlacedRect(size, pivot, fx, fy);
}

bool Image::FillDrawItem(DrawItem& item) const {
    item.rect = PlacedRect(size, pivot, item.flipX, item.flipY);
    item.look = sprite.name;
    return item.rect.width > 0 && item.rect.height > 0;
}

}  // namespace Platform
