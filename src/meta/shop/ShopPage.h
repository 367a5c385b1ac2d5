#pragma once
// What the landing screen's shop page and the shop screen have in common: the hearts offers laid out
// on them, the free-diamonds video, the sub-tabs (0 hearts, 1 diamonds, 2 a third one kept off), and
// the rules of buying and of the hourly video window. Each holder says where its popups open (the
// page uses template popups, the screen framework popups) and how its free-video reward reads.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meta/navigation/ProjectConstants.h"

namespace Platform {
class Button;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewLivesExchangeItem;
class NewShopItemTab;

class ShopPage {
public:
    static constexpr int HEARTS_TAB = 0;
    static constexpr int DIAMONDS_TAB = 1;
    static constexpr int THIRD_TAB = 2;
    static constexpr const char* SECOND_PRESS_LOG = "Hearts pressed twice within one frame: bought once";

    enum class ShopPopup { NoInternet, AdsOver, NoAds, AdRewardConfirmation };

    virtual ~ShopPage() = default;

    std::vector<NewLivesExchangeItem*> listLivesExchangeItem;
    Platform::Label* lblDiamondReward = nullptr;
    // How hearts recharge by themselves (the interval and the most), under the hearts offers.
    Platform::Label* lbRechargeInfo = nullptr;
    static constexpr const char* RECHARGE_INFO_KEY = "shop_recharge_info";
    std::vector<NewShopItemTab*> shopTabs;
    Platform::Button* watchAdButton = nullptr;

    // Shows a rewarded video and reports whether it was watched to the end; the scene data connects it
    // to the advertisement helper. Unset: no video is available.
    std::function<void(std::function<void(bool)>)> showFreeDiamondVideo;

    // A hearts offer's buy button: lives for diamonds, or the diamonds sub-tab when they run short.
    void OnLifeItemClicked(NewLivesExchangeItem& item);
    // The free-diamonds button.
    void ShowVideoAds();
    // Switches every sub-tab against the selected one.
    void SelectTab(int index);
    int selectedTab() const { return selectedTab_; }

protected:
    // The set-up every opening runs: offers from the configuration, the reward label, the sub-tab
    // named by `scene` (IAP: diamonds, anything else: hearts), the video window.
    void SetUpPage(ProjectConstants::Scenes scene);
    // Selects the sub-tab named by `scene` and reports the opening of that shop.
    void OpenTabFor(ProjectConstants::Scenes scene);

    virtual void OpenShopPopup(ShopPopup popup) = 0;
    virtual std::string RewardLabelText(int32_t reward) const { return std::to_string(reward); }
    // A video was watched: diamonds, the confirmation, and the count, in the holder's order.
    virtual void GrantFreeVideo(int32_t reward);

private:
    int selectedTab_ = -1;
    // The frame of the last hearts bought: two presses that reach one frame (two fingers, a bouncing
    // touch) buy once.
    uint64_t boughtInFrame_ = UINT64_MAX;
};

}  // namespace Vantu::Keyfall
