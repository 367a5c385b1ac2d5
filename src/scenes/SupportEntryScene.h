#pragma once
// The support entry of the settings: a "Contact support" button that opens the mail app with the
// support request (UiSupportControll). Built under a parent the settings screen gives, on its layer.
namespace Platform {
class Button;
class GameObject;
}  // namespace Platform
namespace Vantu::Keyfall {
class UiSupportControll;
}

struct SupportEntryRefs {
    Platform::GameObject* root = nullptr;  // "support"
    Platform::Button* button = nullptr;    // "btnSupport"
    Vantu::Keyfall::UiSupportControll* support = nullptr;
};

class SupportEntryScene {
public:
    static SupportEntryRefs Build(Platform::GameObject& parent, int layer);
};
