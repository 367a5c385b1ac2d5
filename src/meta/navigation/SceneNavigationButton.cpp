/*
 * Turns a touch into a screen change. Start hooks up the button, and a click reaches
 * NavigateToSpecifiedScene, where the price check for JoinRoom either ends in a popup or lets
 * SceneManager open the target. While enabled, the button also follows the shop's static signal,
 * which is acted on only where the target is Shop.
 */
#include "meta/navigation/SceneNavigationButton.h"

#include <string>

#include "core/game/GameManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/TextKeys.h"
#include "core/profile/ProfileHelper.h"
#include "meta/navigation/MessageBoxDataModel.h"
#include "meta/navigation/SceneManager.h"
#include "meta/shop/ShopSceneController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

using Scenes = ProjectConstants::Scenes;

void SceneNavigationButton::Start() {
    if (!tabAnimation) tabAnimation = gameObject().GetComponent<Platform::Animator>();
    if (auto* button = gameObject().GetComponent<Platform::Button>())
        button->AddListener([this] { OnClick(); });
}

void SceneNavigationButton::OnEnable() {
    // The signal is static and outlives the button, so OnDisable has to drop this connection, or a
    // later dispatch would still call the button.
    ShopSceneController::OnOpenShopScreen.Connect(this, &SceneNavigationButton::OnOpenShopScreen);
}

void SceneNavigationButton::OnDisable() {
    ShopSceneController::OnOpenShopScreen.Disconnect(this, &SceneNavigationButton::OnOpenShopScreen);
}

void SceneNavigationButton::OnOpenShopScreen() {
    if (navigateTo != Scenes::Shop) return;
    SceneManager::Instance().OpenScene(Scenes::Shop, {}, true);
    if (tabAnimation) tabAnimation->SetTrigger(TAB_TRIGGER);
}

void SceneNavigationButton::NavigateToSpecifiedScene() {
    OnClickNavigationButton.Dispatch();
    if (navigateTo == Scenes::JoinRoom) {
        // Without a game manager or its configuration the price stays 0. With a price of 10, 9
        // diamonds bring up the box and 10 go through; nothing is deducted here.
        int price = 0;
        if (GameManager* gm = GameManager::InstanceOrNull(); gm && gm->GameConfigs())
            price = gm->GameConfigs()->rubyForOnline;
        int diamonds = ProfileHelper::Instance().CurrentDiamond();
        if (diamonds < price) {
            using Utils::LocalizationManager;
            std::string message = LocalizationManager::GetTranslation(Utils::TextKeys::ONLINE_PRICE_BEFORE);
            message += std::to_string(price);
            message += LocalizationManager::GetTranslation(Utils::TextKeys::ONLINE_PRICE_AFTER);
            MessageBoxDataModel box(
                std::move(message), LocalizationManager::GetTranslation(Utils::TextKeys::EXIT_ONLINE),
                [] {
                    SceneManager& scenes = SceneManager::Instance();
                    // Closing comes first: CloseScene acts on the top scene, which after OpenScene
                    // might no longer be the box.
                    scenes.CloseScene();
                    scenes.OpenScene(Scenes::HomeUI, {}, false);
                    scenes.OnMenuHome();
                },
                LocalizationManager::GetTranslation(Utils::TextKeys::ONLINE_WATCH_AD),
                [] {
                    SceneManager::Instance().CloseScene();
                    Utils::AnalyticsHelper::Instance().LogClickItem("Reward ads in Online");
                });
            SceneManager::Instance().OpenPopup(Scenes::MessageInviteFriends, std::move(box));
            return;
        }
    }
    // Set whatever the target is, and before OpenScene, so that a shop opened by it already finds
    // the value.
    ShopSceneController::shopScene = Scenes::LivesPopup;
    SceneManager::Instance().OpenScene(navigateTo, {}, true);
}

}  // namespace Vantu::Keyfall
