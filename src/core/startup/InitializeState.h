#pragma once
// The start-up steps; each value is also the index of its done flag.
#include <cstdint>

namespace Vantu::Keyfall {

enum class InitializeState : int32_t {
    GameStarted = 0,
    GameVersions = 1,
    GameConfigs = 2,
    GameLocalization = 3,
    UserData = 4,
    AchievementData = 5,
    GameStates = 6,
    GameStoreData = 7,
};

inline constexpr int NUM_INITIALIZE_STEP = 8;

}  // namespace Vantu::Keyfall
