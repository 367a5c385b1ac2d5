#pragma once
// Puts the own text table's text for `languageKey` (then a space and `suffix`) on the text elements of
// its object, and again whenever the language changes while it is shown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

namespace Platform {
class Label;
}

namespace Vantu::Utils {

class LocalizedText : public Platform::Behaviour {
public:
    // The text is a format whose {0}, {1}... take the string array waiting in
    // StaticDataManager::generalObj (used once, then cleared).
    bool useGeneralPopUpText = false;
    std::string languageKey;
    std::string suffix;
    // The text elements on the same object; either may be absent.
    Platform::Label* _unityText = nullptr;
    Platform::Label* _nGuiText = nullptr;

    void UpdateText();

    // Composite formatting: {n} takes args[n] ("{n,width}" and "{n:format}" take it as it is), "{{" and
    // "}}" are braces. Nothing for a malformed format or an index without an argument.
    static std::optional<std::string> Format(std::string_view format, const std::vector<std::string>& args);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vantu::Utils
