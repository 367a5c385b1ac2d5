#pragma once
// The update popup (a template popup): a newer version is needed to keep playing; its one button
// opens the store page, an address the scene data sets on the popup's controller.
namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class ForceUpdatePopup {
public:
    // The store pages the popup's button opens.
    static constexpr const char* PLAY_STORE_URL = "https://muvra.example/update/android";
    static constexpr const char* IOS_STORE_URL = "https://muvra.example/update/ios";
    static Platform::GameObject& Build(Platform::RectTransform& parent);
};

}  // namespace Vantu::Keyfall
