/*
 * Reads the haptic switch from player preferences; unset counts as off.
 */
#include "gameplay/ports/GameplayPorts.h"

#include "platform/prefs/PlayerPrefs.h"

namespace GameplayPorts {

bool Ports::HapticOn() {
    return Platform::PlayerPrefs::GetInt("HapticState", 0) == 1;
}

}  // namespace GameplayPorts
