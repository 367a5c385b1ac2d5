#pragma once
// The short vibration a touched tile, the start tile or a gift gives, when the player has switched
// vibration on (the local preference "HapticState" is 1).
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Haptics.h"

namespace TileHaptics {

inline bool SwitchedOn() {
    return Platform::PlayerPrefs::GetInt("HapticState", 0) == 1;
}

inline void Vibrate() {
    Platform::Haptics::Get().Vibrate();
}

inline void VibrateWhenSwitchedOn() {
    if (SwitchedOn()) Vibrate();
}

}  // namespace TileHaptics
