/*
 * Keeps the offset within its limits on reading as well as on writing, so a preference stored out
 * of range does no harm.
 */
#include "meta/settings/AudioOffset.h"

#include <algorithm>

#include "platform/prefs/PlayerPrefs.h"

namespace Vantu::Keyfall {

int AudioOffset::Clamp(int milliseconds) {
    return std::clamp(milliseconds, MIN_MS, MAX_MS);
}

int AudioOffset::Get() {
    return Clamp(Platform::PlayerPrefs::GetInt(PREFERENCE, 0));
}

int AudioOffset::Set(int milliseconds) {
    const int value = Clamp(milliseconds);
    Platform::PlayerPrefs::SetInt(PREFERENCE, value);
    Platform::PlayerPrefs::Save();
    // Sent after storing, so listeners that call Get read the new value.
    OnChanged.Dispatch(value);
    return value;
}

}  // namespace Vantu::Keyfall
