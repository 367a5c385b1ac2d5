#pragma once
// The key-value preference store: typed values in one JSON file ("prefs.json") in a directory that
// SetDirectory chooses (default: MUVRA_DATA_DIR, else ~/.local/share/muvra). Read lazily on first
// use; Save hands the whole file to the writer thread (FileWriter), which writes it to a temporary name
// and renames it into place. A file that cannot
// be read as JSON is moved aside to "prefs.json.unreadable" (or "...-2", "...-3") for the player's
// support mail, and the store starts empty. A value asked for as the wrong type gives the default.
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // True once the file is handed to the writer thread (a failure there is logged, and
    // FileWriter::Flush reports it).
    static bool Save();

    // Changes where the file lives; what was loaded is forgotten (unsaved changes are dropped).
    static void SetDirectory(std::filesystem::path directory);
    static std::filesystem::path filePath();
    static constexpr const char* FILE_NAME = "prefs.json";
    static constexpr const char* UNREADABLE_PREFIX = "prefs.json.unreadable";
};

}  // namespace Platform
