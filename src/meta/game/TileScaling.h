#pragma once
// The board's root: placed at the camera view's bottom-left corner (plus the side margin), one row up
// from the bottom line, and scaled so that the four columns and their two margins fill the view's
// width on any screen shape.
#include <vector>

#include "platform/core/Behaviour.h"

namespace Platform {
class Transform;
}

namespace Vantu::Keyfall {

class TileScaling : public Platform::Behaviour {
public:
    float xPadding = 10;
    float zPosition = 1;
    float totalTilesWidth = 1088;
    static constexpr float ROW_ABOVE_BOTTOM = 480;
    static constexpr float COLUMN_WIDTH = 272;
    // The lines between the columns (they ride with the view): set beside the columns as they are fitted.
    std::vector<Platform::Transform*> columnLines;

    // Places and scales the object for a view `viewWidth` wide whose bottom-left corner is at
    // (left, bottom); Start does it with CameraData's view.
    void Fit(float left, float bottom, float viewWidth);

protected:
    void Start() override;
};

}  // namespace Vantu::Keyfall
