// "LocalizationData.csv" from the content server: splitting, typed cells and lookups.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <filesystem>

#include "core/localization/LocalizationManager.h"
#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Quiet, and the language choice kept in a scratch folder rather than the player's preferences.
    static bool ready = [] {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Platform::PlayerPrefs::SetDirectory(std::filesystem::temp_directory_path() /
                                            "muvra-fuzz-localization");
        return true;
    }();
    (void)ready;
    using Vantu::Utils::LocalizationManager;
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    Platform::PlayerPrefs::SetString(LocalizationManager::LANGUAGE_KEY, "english");
    const auto& rows = LocalizationManager::LoadLocalizationData(text);
    for (const auto& row : rows) {
        auto id = row.find("ID");
        if (id != row.end())
            if (auto* key = std::get_if<std::string>(&id->second)) LocalizationManager::GetTranslation(*key);
    }
    // One language change per input: each one saves the preference file.
    if (!rows.empty()) LocalizationManager::ChangeLanguage(rows.front().rbegin()->first);
    LocalizationManager::Reset();
    return 0;
}
