/*
 * Labels one language entry, switches its highlight, and passes a click through the UI text table
 * to the message bus, leaving everything else about a language change to the listeners of
 * LanguageChanged.
 */
#include "core/localization/ChooseLanguageItemView.h"

#include <cctype>

#include "events/MessageBus.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"

namespace Vantu::Utils {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts keep bytes above 127, which are negative where char is signed, inside the range
    // std::tolower accepts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void ChooseLanguageItemView::Start() {
    if (btnChoose) btnChoose->AddListener([this] { ChooseLanguageClick(); });
}

void ChooseLanguageItemView::Mark(std::string_view currentLanguage) {
    if (lbLanguage) lbLanguage->SetText(language);
    const bool isCurrent = EqualsIgnoringCase(language, currentLanguage);
    if (selected) selected->gameObject().SetActive(isCurrent);
    if (chooseLanuage) chooseLanuage->SetActive(!isCurrent);
}

void ChooseLanguageItemView::ChooseLanguageClick() {
    auto& table = Platform::TextTable::Shared();
    if (!table.SetLanguage(language)) Platform::Log::Warning("The UI text table has no language " + language);
    // Sends the table's language, not the item's: when SetLanguage fails, listeners still get the
    // language the table reports, and the marks follow that one.
    MessageBus::Annouce(Message(MessageBusType::LanguageChanged, std::string(table.language())));
}

}  // namespace Vantu::Utils
