#pragma once
// The three roots the game's files live under, and the one way the game writes a file.
//   writable  — the player's data and the download cache (survives updates of the game)
//   temporary — scratch files the system may clear (the share picture)
//   resource  — the built-in, read-only assets ("songs/<storeID>", "config", ...)
// Each root is a setting: the host sets them at start (tests point them at a fresh folder).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Storage {
public:
    // Default: $MUVRA_DATA_DIR, else $XDG_DATA_HOME/muvra, else ~/.local/share/muvra.
    static const std::string& WritablePath();
    // Default: the system's temporary folder + "/muvra".
    static const std::string& TemporaryPath();
    // Default: $MUVRA_ASSETS_DIR, else the project's own assets/ folder.
    static const std::string& ResourcePath();

    static void SetWritablePath(std::string path);
    static void SetTemporaryPath(std::string path);
    static void SetResourcePath(std::string path);

    // Writes the whole file under a temporary name beside it, then renames it into place, so a crash
    // never leaves half a file. Creates missing folders. False (and *error says why) on failure.
    static bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                    std::string* error = nullptr);
    static bool WriteFileAtomically(const std::string& path, std::string_view text,
                                    std::string* error = nullptr);
    // The temporaries are named <file> + TEMPORARY_MARK + "<process id>-<n>".
    static constexpr const char* TEMPORARY_MARK = ".tmp-";

    // Removes the temporaries that writes of other processes left behind in `folder` and its
    // subfolders (a process killed between writing and renaming). Only for the holder of the folder's
    // lock: no other game writes there then. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& folder);

    // Names a backend keeps for itself in the writable directory (its log files, its database):
    // downloaded content never takes them.
    static void KeepFileName(std::string name);
    static const std::vector<std::string>& KeptFileNames();
};

}  // namespace Platform
