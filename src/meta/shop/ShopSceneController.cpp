/*
 * Runs the shop as a scene on the stack, on top of the shared ShopPage logic. OnShown routes tab
 * presses to SelectTab, sets the page up and starts listening for requests for a particular
 * sub-tab; Close undoes the routing and the listening when the screen is hidden or disabled. While
 * it runs, Update copies the player's hearts and diamonds to the labels. The sub-tab choice is
 * static, so a caller sets it before the screen opens or before it sends a request.
 */
#include "meta/shop/ShopSceneController.h"

#include <string>
#include <vector>

#include "core/game/StaticDataManager.h"
#include "core/profile/ProfileHelper.h"
#include "meta/navigation/PopupButton.h"
#include "meta/navigation/SceneManager.h"
#include "meta/shop/ShopItemTab.h"
#include "meta/shop/ShopRules.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Label.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

using Scenes = ProjectConstants::Scenes;

void ShopSceneController::OnShown() {
    ShopItemTab::OnClickOnTab = [this](ShopItemTab& clicked) {
        // The tab is found by its address; one that is not in shopTabs selects nothing.
        for (size_t i = 0; i < shopTabs.size(); ++i)
            if (shopTabs[i] == &clicked) SelectTab(static_cast<int>(i));
    };
    SetUpPage(shopScene);
    IsOpen = true;
    // OnShown can run again without a Close between, and the flag keeps the handler connected
    // once.
    if (!listening_) {
        PopupButton::OnOpenSpecificShopScreen.Connect(this, &ShopSceneController::OpenSpecificShopScreen);
        listening_ = true;
    }
    // Sent last, so listeners find the sub-tab selected and IsOpen already true.
    OnOpenShopScreen.Dispatch();
}

void ShopSceneController::OnHidden() {
    Close();
}

void ShopSceneController::OnDisable() {
    Close();
}

// Both OnHidden and OnDisable end here, and a second call changes nothing.
void ShopSceneController::Close() {
    if (listening_) {
        PopupButton::OnOpenSpecificShopScreen.Disconnect(this, &ShopSceneController::OpenSpecificShopScreen);
        listening_ = false;
    }
    ShopItemTab::OnClickOnTab = nullptr;
    IsOpen = false;
}

void ShopSceneController::Update() {
    auto* profile = ProfileHelper::InstanceOrNull();
    if (!profile) return;
    auto show = [](Platform::Label* label, int value) {
        std::string text = std::to_string(value);
        // The text is set only when the number changed, though the check runs at every update.
        if (label && label->text != text) label->SetText(std::move(text));
    };
    show(lbLife, profile->CurrentLife());
    show(lbDiamond, profile->CurrentDiamond());
}

// Switches the sub-tab and reports the opening, without laying out the offers again.
void ShopSceneController::OpenSpecificShopScreen() {
    OpenTabFor(shopScene);
}

void ShopSceneController::CloseScene() {
    // Opened as a screen the shop replaced the one under it: closing must lead somewhere, not leave the
    // player on the shop with nothing beneath. Over the continue offer it is a popup and simply goes.
    auto* scenes = stack();
    // With the shop as the only screen the count is 1 and the landing opens; with 2 or more, the
    // one beneath comes back.
    if (scenes && !isPopup() && scenes->screenCount() < 2)
        SceneManager::Instance().OpenScene(Scenes::Landing);
    else
        SceneManager::Instance().CloseScene();
}

void ShopSceneController::OpenShopPopup(ShopPopup popup) {
    auto& scenes = SceneManager::Instance();
    switch (popup) {
        case ShopPopup::NoInternet:
            scenes.OpenPopup(Scenes::noInternetPopup);
            break;
        case ShopPopup::AdsOver:
            scenes.OpenPopup(Scenes::AdsOverPopUp);
            break;
        case ShopPopup::NoAds:
            scenes.OpenPopup(Scenes::NoAdsPopup);
            break;
        case ShopPopup::AdRewardConfirmation:
            scenes.OpenPopup(Scenes::AdRewardConfirmationPopup);
            break;
    }
}

void ShopSceneController::GrantFreeVideo(int32_t reward) {
    // The diamonds are credited and confirmed first; the video is counted in the window last. The
    // record reaches the file once, with both.
    auto& profile = ProfileHelper::Instance();
    // This lives until the function returns, so the count on the last line joins the same save as
    // the diamonds; a narrower scope would split them.
    ProfileHelper::RecordChange change;
    profile.AddDiamonds(reward);
    StaticDataManager::generalObj = std::vector<std::string>{std::to_string(reward), "Discs"};
    OpenShopPopup(ShopPopup::AdRewardConfirmation);
    auto& analytics = Utils::AnalyticsHelper::Instance();
    analytics.LogDiamondIn(Utils::SourceType::RewardAd, reward, ShopRules::FREE_VIDEO_SKU);
    analytics.LogItemAcquired(Utils::EconomyType::Diamond, reward);
    profile.SetTotalAdsWatch(profile.TotalAdsWatch() + 1);
}

}  // namespace Vantu::Keyfall
