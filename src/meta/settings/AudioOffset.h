#pragma once
// How far the board is drawn behind (positive) or ahead of (negative) the music, in milliseconds, for
// players whose speakers or headphones lag: kept in the local preference "AudioOffsetMs" and applied by
// the game screen when a run starts.
#include "events/Signal.h"

namespace Vantu::Keyfall {

class AudioOffset {
public:
    // Told the new value whenever it is stored (the settings page shows it).
    static inline Framework::Events::Signal<int> OnChanged;

    static constexpr const char* PREFERENCE = "AudioOffsetMs";
    // Beyond a third of a second the lag is not the device's: a wrong setting would only spoil runs.
    static constexpr int MIN_MS = -300;
    static constexpr int MAX_MS = 300;
    static constexpr int STEP_MS = 5;

    static int Clamp(int milliseconds);
    static int Get();
    // Stores the value (clamped) and saves the preferences; returns what was stored.
    static int Set(int milliseconds);
};

}  // namespace Vantu::Keyfall
