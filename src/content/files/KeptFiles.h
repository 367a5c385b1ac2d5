#pragma once
// The files the game keeps for itself in the writable directory: the player's record, the game's
// state and version records, the kept catalogue, the preferences, the download database, the folder
// lock, the own-songs folder, and whatever a backend registered with Platform::Storage::KeepFileName.
// Downloaded content never lands on one of them, whatever name a catalogue asks for.
#include <array>
#include <string_view>

namespace Vantu::Utils {

class KeptFiles {
public:
    // The game's own names (the game manager checks its file names against this list when it builds).
    static constexpr std::array<std::string_view, 14> NAMES = {
        "state",
        "version",
        "store",
        "player",
        "ach_property",
        "achieve",
        "achpro_dump",
        "ach_dump",
        "config",
        "LocalizationData.csv",
        "4823754324275785482736",
        "prefs.json",
        "muvra.lock",
        "mysongs",
    };

    static constexpr bool IsListed(std::string_view name) {
        for (std::string_view kept : NAMES)
            if (kept == name) return true;
        return false;
    }

    // A kept name, a name a backend registered, a temporary of a write in progress, or a kept copy of
    // an unreadable preference file.
    static bool IsKept(std::string_view fileName);
};

}  // namespace Vantu::Utils
