#pragma once
// Scene data of the account's popups, all template popups of the PopupManager: the profile ("Profile"),
// the choice between the online and the device progress ("DataChooser") and the social login's consent
// panel ("SocialConsent"); and the song list's login entry, a tile built into a list.
namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class PopupManager;

class AccountScenes {
public:
    static Platform::GameObject& BuildProfilePopup(Platform::RectTransform& parent);
    static Platform::GameObject& BuildDataChooser(Platform::RectTransform& parent);
    static Platform::GameObject& BuildSocialConsent(Platform::RectTransform& parent);
    // The login entry, as wide as `parent` and FbLoginTile::HEIGHT tall, at the top of it.
    static Platform::GameObject& BuildFbLoginTile(Platform::RectTransform& parent);
};

}  // namespace Vantu::Keyfall
