#pragma once
// Static switches and values handed between screens that the board reads and writes. The game's
// record of them lives with the game manager; these are the board's view until it is wired there.
#include "platform/core/Math.h"

namespace GameplayPorts {

struct GameConsts {
    static inline bool speedTableDebug = false;  // show the speed-table debug panel
};

struct StaticDataManager {
    static inline float syncLinePercentage = 0;
    static inline bool syncLineEnable = false;
    static inline Platform::Vector3 syncPos;
};

}  // namespace GameplayPorts
