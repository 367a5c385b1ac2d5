#pragma once
// The short vibration a touched tile, the start tile or a gift gives, when the player has switched
// vibration on (the local preference "HapticState" is 1).
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Haptics.h"

namespace TileHaptics {

inline bool SwitchedOn() {
    return Platform::PlayerPrefs::GetInt("HapticState", 0) == 1;
}

inline void Vibrate(Platform::World& world) {
    world.Service<Platform::HapticsService>().device().Vibrate();
}

inline void VibrateWhenSwitchedOn(Platform::World& world) {
    if (SwitchedOn()) Vibrate(world);
}

}  // namespace TileHaptics
