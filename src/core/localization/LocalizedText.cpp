/*
 * Keeps labels showing the translation of a key, refreshed on enabling and on each language change
 * until disabled. If asked to, it also fills the text with arguments that another screen left in
 * StaticDataManager.
 */
#include "core/localization/LocalizedText.h"

#include "core/game/StaticDataManager.h"
#include "core/localization/LocalizationManager.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace Vantu::Utils {

void LocalizedText::OnEnable() {
    // The object's address is the owner key, which lets OnDisable remove exactly this handler.
    LocalizationManager::OnLanguageChange.Connect(this, [this] { UpdateText(); });
    if (!_unityText) _unityText = GetComponent<Platform::Label>();
    UpdateText();
}

void LocalizedText::OnDisable() {
    LocalizationManager::OnLanguageChange.Disconnect(this);
}

void LocalizedText::UpdateText() {
    std::string text = LocalizationManager::GetTranslation(languageKey) + " " + suffix;
    if (useGeneralPopUpText) {
        auto& waiting = Keyfall::StaticDataManager::generalObj;
        if (const auto* args = std::any_cast<std::vector<std::string>>(&waiting)) {
            if (auto formatted = Format(text, *args)) {
                text = std::move(*formatted);
            } else {
                Platform::Log::Warning("Text of \"" + languageKey + "\" is not a format for its arguments");
            }
            // The arguments are used up even when formatting failed, so they cannot leak into a
            // later text. A payload of another type is left where it is.
            waiting.reset();
        }
    }
    if (_unityText) _unityText->SetText(text);
    if (_nGuiText) _nGuiText->SetText(text);
}

// Replaces numbered items with arguments: "{0} of {1:N0}" with "3" and "10" gives "3 of 10".
// Anything after a comma or colon in an item is ignored, and doubled braces give a single one. One
// malformed item or an index without an argument makes the whole result empty.
std::optional<std::string> LocalizedText::Format(std::string_view format,
                                                 const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view index = item.substr(0, item.find_first_of(",:"));
        while (!index.empty() && index.back() == ' ') index.remove_suffix(1);
        // Six digits at most keep n below a million, so it cannot overflow.
        if (index.empty() || index.size() > 6) return std::nullopt;
        size_t n = 0;
        for (char d : index) {
            if (d < '0' || d > '9') return std::nullopt;
            n = n * 10 + size_t(d - '0');
        }
        if (n >= args.size()) return std::nullopt;
        out += args[n];
        // Stops on the closing brace; the loop's own increment then steps past it.
        i = close;
    }
    return out;
}

}  // namespace Vantu::Utils
