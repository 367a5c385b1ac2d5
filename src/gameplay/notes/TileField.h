#pragma once
// The part of the note field its tiles and gifts share (InGameUIController is one): where tiles hang
// on the board and where they wait, where a spawn position's 0 lies, how far the view moved this
// frame, and the record of which finger holds which long tile. The tiles lie below the note field that
// makes them: the field hands itself (and its run engine) to each tile as it makes it, and a tile reads
// and writes this plain state only; it calls nothing of the field above it and looks nothing up.
#include <cstddef>

#include "gameplay/notes/SmallFlatMap.h"
#include "platform/core/Math.h"

class NoteMulti;

namespace Platform {
class Transform;
}  // namespace Platform

struct TileField {
    // Fingers held at once without heap traffic: ten on the glass, the four keys, finger 0's record.
    static constexpr std::size_t FINGER_ROOM = 16;

    Platform::Transform* poolRoot = nullptr;              // tiles waiting to be used
    Platform::Transform* lineRoot = nullptr;              // tiles on the board
    Platform::Vector3 cacheDeltaMove;                     // the view's movement this frame, in world units
    int fixStartHeight = 1140;                            // field height of a spawn position's 0
    SmallFlatMap<int, NoteMulti*, FINGER_ROOM> dicTouch;  // finger → the long tile it holds
};
