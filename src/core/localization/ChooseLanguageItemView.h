#pragma once
// One language of the language popup: its name, a highlight when it is the current language, and a
// button that makes it the current language of the UI text table.
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Utils {

class ChooseLanguageItemView : public Platform::Behaviour {
public:
    Platform::Label* lbLanguage = nullptr;
    Platform::Image* selected = nullptr;            // shown on the current language
    Platform::GameObject* chooseLanuage = nullptr;  // shown on every other language
    Platform::Button* btnChoose = nullptr;
    std::string language;  // the language this item stands for, as the UI text table names it

    // Shows the name; highlights the item when `currentLanguage` is its language, ignoring case.
    void Mark(std::string_view currentLanguage);
    // The UI text table switches to this language, then LanguageChanged is announced with it.
    void ChooseLanguageClick();

protected:
    void Start() override;
};

}  // namespace Vantu::Utils
