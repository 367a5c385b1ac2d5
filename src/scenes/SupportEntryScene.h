#pragma once
// The support entry of the settings: a row card with its caption and a "Contact support" button that
// opens the mail app with the support request (UiSupportControll). Built with the layout toolkit under
// a rectangle the settings page gives (it fills that rectangle's width; its height is HEIGHT).
namespace Platform {
class Button;
class RectTransform;
}  // namespace Platform
namespace Vantu::Keyfall {
class UiSupportControll;
}

struct SupportEntryRefs {
    Platform::RectTransform* root = nullptr;  // "support"
    Platform::Button* button = nullptr;       // "btnSupport"
    Vantu::Keyfall::UiSupportControll* support = nullptr;
};

class SupportEntryScene {
public:
    static constexpr float HEIGHT = 132;
    static constexpr float BUTTON_WIDTH = 400;
    static SupportEntryRefs Build(Platform::RectTransform& parent);
};
