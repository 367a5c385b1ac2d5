/*
 * Works out the language name in a fixed order: an installed provider answers first, then the
 * first locale variable that is set and not empty, and "Unknown" when neither gives an answer.
 */
#include "core/localization/SystemLanguage.h"

#include <cstdlib>
#include <string_view>

namespace Vantu::Utils {

namespace {

std::function<std::string()>& Provider() {
    static std::function<std::string()> provider;
    return provider;
}

struct Code {
    std::string_view code;
    const char* name;
};

constexpr Code kCodes[] = {{"en", "English"},    {"vi", "Vietnamese"}, {"ja", "Japanese"}, {"ko", "Korean"},
                           {"ru", "Russian"},    {"zh", "Chinese"},    {"fr", "French"},   {"de", "German"},
                           {"es", "Spanish"},    {"pt", "Portuguese"}, {"it", "Italian"},  {"th", "Thai"},
                           {"id", "Indonesian"}, {"tr", "Turkish"},    {"pl", "Polish"},   {"nl", "Dutch"}};

}  // namespace

// An empty function takes the provider away again, and Get goes back to the locale variables.
void SystemLanguage::SetProvider(std::function<std::string()> provider) {
    Provider() = std::move(provider);
}

std::string SystemLanguage::FromLocale(std::string_view locale) {
    // Without a separator find_first_of gives npos and the whole text is the code. The match is
    // case-sensitive: "pt-BR" gives "pt" and Portuguese, "C.UTF-8" gives "C" and "Unknown".
    std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    for (const auto& c : kCodes)
        if (c.code == code) return c.name;
    return "Unknown";
}

std::string SystemLanguage::Get() {
    if (Provider()) return Provider()();
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even when its locale is unknown; later ones are not
        // tried.
        if (value && *value) return FromLocale(value);
    }
    return "Unknown";
}

}  // namespace Vantu::Utils
