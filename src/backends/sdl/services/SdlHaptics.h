#pragma once
// A short rumble on the first haptic device SDL finds; nothing where there is none (most desktops).
#include <SDL2/SDL.h>

#include "platform/services/Haptics.h"

namespace Platform {

class SdlHaptics : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    void Vibrate() override;
    bool available() const override { return haptic_ != nullptr; }

    static constexpr Uint32 VIBRATION_MS = 40;

private:
    SDL_Haptic* haptic_ = nullptr;
};

}  // namespace Platform
