/*
 * While enabled, keeps the item marks in step with the UI text table: enabling subscribes and
 * marks the current language, a LanguageChanged message then updates the font, the marks and the
 * analytics in that order, and disabling unsubscribes.
 */
#include "core/localization/ChooseLanguagePopUp.h"

#include "core/game/GameManager.h"
#include "core/localization/ChooseLanguageItemView.h"
#include "events/MessageBus.h"
#include "platform/ui/TextTable.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Utils {

void ChooseLanguagePopUp::OnEnable() {
    auto& bus = MessageBus::Instance();
    // Unsubscribing first keeps a repeated enable from registering the handler twice.
    bus.Unsubscribe(MessageBusType::LanguageChanged, this, &ChooseLanguagePopUp::OnLanguageChanged);
    bus.Subscribe(MessageBusType::LanguageChanged, this, &ChooseLanguagePopUp::OnLanguageChanged);
    MarkLanguage(Platform::TextTable::Shared().language());
}

void ChooseLanguagePopUp::OnDisable() {
    if (MessageBus::HasInstance())
        MessageBus::Instance().Unsubscribe(MessageBusType::LanguageChanged, this,
                                           &ChooseLanguagePopUp::OnLanguageChanged);
}

void ChooseLanguagePopUp::MarkLanguage(const std::string& language) {
    for (auto* item : listLanguage)
        if (item) item->Mark(language);
}

void ChooseLanguagePopUp::OnLanguageChanged(const Message& message) {
    // A message whose data is not a std::string gives a null pointer here and is ignored, so the
    // font and marks stay as they were.
    const auto* language = std::any_cast<std::string>(&message.data);
    if (!language) return;
    Keyfall::GameManager::Instance().SetupGameFont(*language);
    MarkLanguage(*language);
    AnalyticsHelper::Instance().LogClickItem("Change language " + *language);
}

void ChooseLanguagePopUp::ClosePopUp() {
    if (closeTopScreen) closeTopScreen();
}

}  // namespace Vantu::Utils
