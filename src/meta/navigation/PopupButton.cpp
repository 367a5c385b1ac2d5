/*
 * Sends a touch to one of three outcomes: the shop for the lives and IAP scenes, nothing for the
 * leaderboard, and OpenPopup for the rest. The tool tip is separate and follows the navigation
 * buttons' signal while this button is enabled.
 */
#include "meta/navigation/PopupButton.h"

#include <string>

#include "meta/navigation/SceneManager.h"
#include "meta/navigation/SceneNavigationButton.h"
#include "meta/results/ResultSceneController.h"
#include "meta/shop/ShopSceneController.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"

namespace Vantu::Keyfall {

using Scenes = ProjectConstants::Scenes;

void PopupButton::Start() {
    if (auto* button = gameObject().GetComponent<Platform::Button>())
        button->AddListener([this] { OpenSpecifiedPopup(); });
}

void PopupButton::OpenSpecifiedPopup() {
    SceneManager& scenes = SceneManager::Instance();
    if (popupScene == Scenes::LivesPopup || popupScene == Scenes::IAP) {
        // Set before the shop is opened or signalled, so the wanted page is already recorded when
        // either happens.
        ShopSceneController::shopScene = popupScene;
        if (!ShopSceneController::IsOpen) {
            if (ResultSceneController::IsResultScreenOpen) {
                // From the results, HomeUI is opened first and Shop after it, so the order of
                // these two calls matters.
                scenes.OpenScene(Scenes::HomeUI, {}, false);
                scenes.OpenScene(Scenes::Shop, {}, false);
            } else {
                scenes.OpenScene(Scenes::Shop, {}, true);
            }
        } else {
            OnOpenSpecificShopScreen.Dispatch();
        }
        return;
    }
    if (popupScene == Scenes::LeaderBoard) return;
    scenes.OpenPopup(popupScene, {});
}

void PopupButton::OnEnable() {
    SceneNavigationButton::OnClickNavigationButton.Connect(this, &PopupButton::CloseToolTip);
}

// Undoes the connection made in OnEnable; the two must stay paired so that a disabled button is
// not called.
void PopupButton::OnDisable() {
    SceneNavigationButton::OnClickNavigationButton.Disconnect(this, &PopupButton::CloseToolTip);
}

void PopupButton::CloseToolTip() {
    if (toolTip) toolTip->SetActive(false);
}

void PopupButton::ShowToolTip() {
    if (!toolTip) return;
    toolTip->SetActive(true);
    OnToolTopOpen.Dispatch(toolTip);
}

bool PopupButton::ShouldShow() const {
    // The stored number is inverted: 0 means show, so a popup with no saved choice is shown, and
    // SetShouldShow(false) stores 1.
    return Platform::PlayerPrefs::GetInt(ProjectConstants::ExtentionHelpers::GetName(popupScene), 0) == 0;
}

void PopupButton::SetShouldShow(bool show) {
    Platform::PlayerPrefs::SetInt(ProjectConstants::ExtentionHelpers::GetName(popupScene), show ? 0 : 1);
}

}  // namespace Vantu::Keyfall
