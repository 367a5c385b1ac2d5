#pragma once
// The language popup: marks the UI text table's current language among its items and, when the
// language changes, switches the font to the language's script.
#include <functional>
#include <string>
#include <vector>

#include "events/Message.h"
#include "platform/core/Behaviour.h"

namespace Vantu::Utils {

class ChooseLanguageItemView;

class ChooseLanguagePopUp : public Platform::Behaviour {
public:
    std::vector<ChooseLanguageItemView*> listLanguage;
    // Closes the top screen of the screen stack; set by the scene.
    std::function<void()> closeTopScreen;

    void ClosePopUp();
    void MarkLanguage(const std::string& language);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLanguageChanged(const Message& message);
};

}  // namespace Vantu::Utils
