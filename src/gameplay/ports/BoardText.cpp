/*
 * Looks up the board's wording by key and falls back to the caller's English when the localization
 * list is empty or the translation comes back empty; Format returns the looked-up text unfilled
 * when formatting gives no result.
 */
#include "gameplay/ports/BoardText.h"

#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedText.h"

namespace Vantu::Keyfall::BoardText {

std::string Get(std::string_view key, std::string_view english) {
    using Utils::LocalizationManager;
    if (LocalizationManager::list.empty()) return std::string(english);
    std::string text = LocalizationManager::GetTranslation(key);
    return text.empty() ? std::string(english) : text;
}

std::string Format(std::string_view key, std::string_view english, const std::string& value) {
    const std::string format = Get(key, english);
    return Utils::LocalizedText::Format(format, {value}).value_or(format);
}

}  // namespace Vantu::Keyfall::BoardText
