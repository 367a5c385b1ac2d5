#pragma once
// Scene data of the shop: the landing screen's shop page (hearts offers, free diamonds, diamond packs)
// and ranking page (the leaderboard), the framework screen `Shop`, and the thanks after a pack bought
// for real money.
#include "platform/scenes/SceneStack.h"

namespace Vantu::Keyfall {

class LandingSceneController;
class PopupManager;

class ShopScenes {
public:
    static constexpr float OFFER_HEIGHT = 176;
    static constexpr float OFFER_GAP = 20;
    static constexpr const char* STORE_PAGE_URL = "https://muvra.example/store/android";

    // Fills the landing's shop and ranking pages (called once by the landing's scene data).
    static void BuildLandingPages(LandingSceneController& landing);
    static Platform::SceneController* BuildShopScreen(Platform::SceneBuild& build);
    // The thanks after a pack bought for real money, saying what arrived (a template popup).
    static constexpr const char* PURCHASE_THANKS_POPUP = "PurchaseThanksPopup";
    static constexpr const char* THANKS_MESSAGE_KEY = "diamond_pack_arrived";
    static Platform::GameObject& BuildPurchaseThanks(Platform::RectTransform& parent);
    static void ShowPurchaseThanks(int diamonds);
};

}  // namespace Vantu::Keyfall
