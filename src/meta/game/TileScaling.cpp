/*
 * Places and scales the board for the camera's view, then moves the column lines to the scaled
 * column edges.
 */
#include "meta/game/TileScaling.h"

#include "meta/game/CameraData.h"
#include "platform/core/Transform.h"

namespace Vantu::Keyfall {

void TileScaling::Start() {
    if (CameraData::gameCamera && CameraData::width > 0)
        Fit(CameraData::bottomLeft.x, CameraData::bottomLeft.y, CameraData::width);
}

void TileScaling::Fit(float left, float bottom, float viewWidth) {
    auto& t = transform();
    t.SetPosition({left + xPadding, bottom + ROW_ABOVE_BOTTOM, zPosition});
    // With the defaults the content is 1088 + 20 = 1108 wide, so a view 554 wide gives ratio 2 and
    // halves the scale; viewWidth must not be zero.
    const float ratio = (totalTilesWidth + 2 * xPadding) / viewWidth;
    const auto s = t.localScale();
    t.SetLocalScale({s.x / ratio, s.y / ratio, 0});
    // Line i between columns i and i + 1, wherever the board's scale put that edge.
    for (size_t i = 0; i < columnLines.size(); ++i) {
        if (!columnLines[i]) continue;
        const auto at = columnLines[i]->position();
        columnLines[i]->SetPosition(
            {t.position().x + COLUMN_WIDTH * static_cast<float>(i + 1) * t.localScale().x, at.y, at.z});
    }
}

}  // namespace Vantu::Keyfall
