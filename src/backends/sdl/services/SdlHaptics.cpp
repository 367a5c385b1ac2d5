/*
 * Opens SDL's haptic devices in turn until one can rumble, closing those that cannot, and holds
 * that one until destruction. Without such a device Vibrate does nothing.
 */
#include "backends/sdl/services/SdlHaptics.h"

namespace Platform {

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
        } else if (h) {
            SDL_HapticClose(h);
        }
    }
}

SdlHaptics::~SdlHaptics() {
    if (haptic_) SDL_HapticClose(haptic_);
}

void SdlHaptics::Vibrate() {
    if (haptic_) SDL_HapticRumblePlay(haptic_, 0.6f, VIBRATION_MS);
}

}  // namespace Platform
