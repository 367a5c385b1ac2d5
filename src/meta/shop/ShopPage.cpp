/*
 * Runs the part of the shop that both holders share: filling the offers, switching sub-tabs,
 * selling lives and giving diamonds for watched videos. SetUpPage must run first, since it hands
 * each offer its numbers and the callback that leads a press back to OnLifeItemClicked. Amounts
 * and window checks come from ShopRules, while popups and the video reward go through virtual
 * methods that a holder can supply. The selected tab and the frame of the last purchase are the
 * state kept between calls.
 */
#include "meta/shop/ShopPage.h"

#include "economy/LivesManager.h"

#include "core/localization/LocalizedText.h"

#include "core/localization/LocalizationManager.h"

#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/StaticDataManager.h"
#include "meta/navigation/SceneManager.h"
#include "meta/shop/NewLivesExchangeItem.h"
#include "meta/shop/NewShopItemTab.h"
#include "meta/shop/ShopRules.h"
#include "platform/Log.h"
#include "platform/core/Time.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

namespace {
// Gives 0 without a configuration, which SetUpPage takes as a sign to leave the reward label
// alone.
int32_t VideoReward() {
    const auto* config = GameManager::Instance().GameConfigs();
    return config ? config->videoAdsReward : 0;
}
}  // namespace

void ShopPage::SetUpPage(ProjectConstants::Scenes scene) {
    const auto offers = ShopRules::Offers(GameManager::Instance().GameConfigs());
    for (size_t i = 0; i < listLivesExchangeItem.size(); ++i) {
        auto* item = listLivesExchangeItem[i];
        if (!item) continue;
        // Laid-out offers the configuration does not fill stay hidden rather than selling nothing.
        const bool filled = i < offers.size();
        item->gameObject().SetActive(filled);
        if (!filled) continue;
        item->price = offers[i].price;
        // The configured value is loaded again at every opening because InitUI raises
        // originalValue to the amount with the bonus; without this the bonus would be added once
        // more each time.
        item->originalValue = offers[i].value;
        item->bonusValue = offers[i].bonus;
        item->skuID = offers[i].sku;
        item->OnLifeItemClicked = [this](NewLivesExchangeItem& clicked) { OnLifeItemClicked(clicked); };
        item->InitUI();
    }
    if (auto* lives = Utils::LivesManager::InstanceOrNull(); lives && lbRechargeInfo) {
        const std::string format = Utils::LocalizationManager::GetTranslation(RECHARGE_INFO_KEY);
        // Rounds up to whole minutes: 60 seconds give 1, 61 give 2.
        const std::string minutes = std::to_string((lives->SecondsPerLife() + 59) / 60);
        lbRechargeInfo->SetText(
            Utils::LocalizedText::Format(format, {minutes, std::to_string(lives->MaxLife())})
                .value_or(format));
    }
    const int32_t reward = VideoReward();
    if (reward != 0 && lblDiamondReward) lblDiamondReward->SetText(RewardLabelText(reward));
    // The third sub-tab is never the selected one, so this also switches it off.
    OpenTabFor(scene);
    // This only ever enables the button; ShowVideoAds checks the window again on each press.
    if (ShopRules::RefreshFreeVideoWindow() && watchAdButton) watchAdButton->interactable = true;
}

void ShopPage::OpenTabFor(ProjectConstants::Scenes scene) {
    const bool diamonds = scene == ProjectConstants::Scenes::IAP;
    SelectTab(diamonds ? DIAMONDS_TAB : HEARTS_TAB);
    Utils::AnalyticsHelper::Instance().LogStoreOpen(diamonds ? Utils::ShopType::DiamondShop
                                                             : Utils::ShopType::HeartShop);
}

// A bad index or an unset tab leaves the current selection as it was.
void ShopPage::SelectTab(int index) {
    if (index < 0 || index >= static_cast<int>(shopTabs.size()) || !shopTabs[index]) return;
    selectedTab_ = index;
    for (auto* tab : shopTabs)
        if (tab) tab->UpdateChange(*shopTabs[index]);
}

void ShopPage::OnLifeItemClicked(NewLivesExchangeItem& item) {
    const uint64_t frame = Platform::Time::frameCount();
    if (frame == boughtInFrame_) {
        Platform::Log::Info(SECOND_PRESS_LOG);
        return;
    }
    // originalValue already includes the bonus here, so it is the number of lives granted.
    if (!ShopRules::ExchangeDiamondsForLives(item.price, item.originalValue, item.skuID)) {
        SelectTab(DIAMONDS_TAB);
        return;
    }
    // Recorded only after a sale, so a refused press does not block another one in the same frame.
    boughtInFrame_ = frame;
}

void ShopPage::ShowVideoAds() {
    if (!Platform::Reachability::IsReachable()) {
        OpenShopPopup(ShopPopup::NoInternet);
        return;
    }
    const int32_t reward = VideoReward();
    // Logged before the window check, so presses made with no video left are reported too.
    Utils::AnalyticsHelper::Instance().LogStoreItemClick(reward, ShopRules::FREE_VIDEO_SKU);
    if (!ShopRules::FreeVideoLeft()) {
        OpenShopPopup(ShopPopup::AdsOver);
        return;
    }
    // The reward is captured by value, so the amount logged at the press is the one granted later.
    auto onResult = [this, reward](bool watched) {
        if (!watched) {
            OpenShopPopup(ShopPopup::NoAds);
            return;
        }
        GrantFreeVideo(reward);
        // Over the game screen the shop is a scene of its own: it goes once the reward is given.
        auto& scenes = SceneManager::Instance();
        if (scenes.CurrentScene == ProjectConstants::Scenes::MainGame) scenes.CloseScene();
    };
    if (showFreeDiamondVideo)
        showFreeDiamondVideo(onResult);
    else
        onResult(false);
}

void ShopPage::GrantFreeVideo(int32_t reward) {
    ShopRules::CreditFreeVideo(reward);
    // Filled before the popup opens, so the amount is already in place when it appears.
    StaticDataManager::generalObj = std::vector<std::string>{std::to_string(reward), "Discs"};
    OpenShopPopup(ShopPopup::AdRewardConfirmation);
}

}  // namespace Vantu::Keyfall
