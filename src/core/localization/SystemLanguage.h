#pragma once
// The device's language as an English language name ("English", "Japanese", ...). A phone's host
// installs the system's answer; on the desktop it comes from the locale variables.
#include <functional>
#include <string>

namespace Vantu::Utils {

class SystemLanguage {
public:
    static std::string Get();
    static void SetProvider(std::function<std::string()> provider);
    // "ja_JP.UTF-8" → "Japanese"; "Unknown" for a locale it does not know.
    static std::string FromLocale(std::string_view locale);
};

}  // namespace Vantu::Utils
