// "LocalizationData.csv" from the content server: splitting, typed cells and lookups.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/localization/LocalizationManager.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Platform::Log::SetConsoleLevel(Platform::LogLevel::Error), true);
    (void)quiet;
    using Vantu::Utils::LocalizationManager;
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    LocalizationManager::SetSavedLanguage("english");
    const auto& rows = LocalizationManager::LoadLocalizationData(text);
    for (const auto& row : rows) {
        auto id = row.find("ID");
        if (id != row.end())
            if (auto* key = std::get_if<std::string>(&id->second)) LocalizationManager::GetTranslation(*key);
    }
    if (!rows.empty()) {
        for (const auto& [column, value] : rows.front()) LocalizationManager::ChangeLanguage(column);
    }
    LocalizationManager::Reset();
    return 0;
}
