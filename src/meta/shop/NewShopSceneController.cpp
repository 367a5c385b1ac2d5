/*
 * Puts the shop page in service while it is enabled. Enabling claims the shared tab callback, lets
 * ShopPage lay the page out, and only then listens for sub-tab requests and announces the opening;
 * disabling takes these hooks back. The popups ShopPage asks for are handed to PopupManager.
 */
#include "meta/shop/NewShopSceneController.h"

#include "meta/navigation/PopupButton.h"
#include "meta/navigation/PopupManager.h"
#include "meta/shop/NewShopItemTab.h"
#include "platform/core/GameObject.h"

namespace Vantu::Keyfall {

void NewShopSceneController::OnEnable() {
    if (ShopBgImage) ShopBgImage->SetActive(true);
    // One static slot serves the tabs, so the last page to assign it gets the clicks; a tab
    // outside shopTabs selects nothing.
    NewShopItemTab::OnClickOnTab = [this](NewShopItemTab& clicked) {
        for (size_t i = 0; i < shopTabs.size(); ++i)
            if (shopTabs[i] == &clicked) SelectTab(static_cast<int>(i));
    };
    SetUpPage(shopScene);
    IsOpen = true;
    PopupButton::OnOpenSpecificShopScreen.Connect(this, &NewShopSceneController::OpenSpecificShopScreen);
    OnOpenShopScreen.Dispatch();
}

void NewShopSceneController::OnDisable() {
    if (ShopBgImage) ShopBgImage->SetActive(false);
    PopupButton::OnOpenSpecificShopScreen.Disconnect(this, &NewShopSceneController::OpenSpecificShopScreen);
    NewShopItemTab::OnClickOnTab = nullptr;
    IsOpen = false;
}

// The signal carries no argument, so shopScene must be set before it is dispatched.
void NewShopSceneController::OpenSpecificShopScreen() {
    OpenTabFor(shopScene);
}

void NewShopSceneController::OpenShopPopup(ShopPopup popup) {
    auto* popups = PopupManager::Instance();
    // Without a popup manager the request is dropped silently.
    if (!popups) return;
    switch (popup) {
        case ShopPopup::NoInternet:
            popups->ShowPopup(PopupName::noInternetPopup);
            break;
        case ShopPopup::AdsOver:
            popups->ShowPopup(PopupName::AdsOverPopup);
            break;
        case ShopPopup::NoAds:
            popups->ShowPopup(PopupName::NoAdsPopup);
            break;
        case ShopPopup::AdRewardConfirmation:
            popups->ShowPopup(PopupName::AdRewardConfirmationPopup);
            break;
    }
}

}  // namespace Vantu::Keyfall
