#pragma once
// Scene data of the navigation's own popups: the message box and the general popup (framework
// popups, built by the screen stack when opened) and the quit confirmation (a template popup of the
// PopupManager). The screen catalogue (ScreenCatalogue) registers them under their names.
namespace Platform {
class GameObject;
class RectTransform;
class SceneController;
class SceneStack;
struct SceneBuild;
}  // namespace Platform

namespace Vantu::Keyfall {

class PopupManager;

class NavigationScenes {
public:
    // "MessageBoxPopup" and "MessageInviteFriends": a message and up to two buttons.
    static Platform::SceneController* BuildMessageBox(Platform::SceneBuild& build);
    // "AdsOverPopUp": a notice with an OK and a close button.
    static Platform::SceneController* BuildGeneralPopUp(Platform::SceneBuild& build);
    // "QuitGamePopUp": whether to leave the game.
    static Platform::GameObject& BuildQuitGamePopUp(Platform::RectTransform& parent);
};

}  // namespace Vantu::Keyfall
