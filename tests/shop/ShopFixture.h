/*
 * Sets up the shared state that the shop code reads, builds the shop's objects in the test world
 * and puts the shared state back afterwards. The constructor fills the game manager and the popup
 * layer, so a test starts by making the player ready, changes the configuration if it needs to,
 * then calls BuildPage() and Open() in that order. Open() and Close() work on the page that
 * BuildPage() remembered, so they must not come before it. Popups and videos leave traces in the
 * popup stack and in a counter, which the tests read instead of a screen.
 */
#pragma once
// A ready player (the economy World, a fixed wall clock), the game configuration, the template popup
// layer with recording templates for the shop's popups, and a shop page laid out in code: four hearts
// offers with their labels, the hearts and diamonds sub-tabs and the free-video button.
#include <memory>
#include <string>
#include <vector>

#include "core/game/GameConfigModel.h"
#include "core/game/GameManager.h"
#include "economy/EconomyFixture.h"
#include "meta/navigation/PopupManager.h"
#include "meta/shop/NewLivesExchangeItem.h"
#include "meta/shop/NewShopItemTab.h"
#include "meta/shop/NewShopSceneController.h"
#include "platform/core/GameObject.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace MuvraTest {

class ShopTest : public EconomyTest {
protected:
    using Scenes = Vantu::Keyfall::ProjectConstants::Scenes;

    // Done in the constructor and not in SetUp(), so a derived fixture can override SetUp()
    // without calling this one and still find everything in place.
    ShopTest() {
        config = std::make_shared<Vantu::Keyfall::GameConfigModel>();
        config->videoAdsReward = 5;
        // The manager and the fixture share one object, so a test that changes config changes what
        // the shop reads.
        Vantu::Keyfall::GameManager::Instance().configs = config;
        popups = &Vantu::Keyfall::PopupManager::Create(world());
        for (const char* name :
             {"noInternetPopup", "AdsOverPopup", "NoAdsPopup", "AdRewardConfirmationPopup"})
            popups->allPopUps.push_back({name, [](Platform::RectTransform& parent) -> Platform::GameObject& {
                                             return parent.Child("popup").gameObject();
                                         }});
        // The scene is static and a test may leave another value in it, which would make the next
        // page open on the wrong sub-tab.
        Vantu::Keyfall::NewShopSceneController::shopScene = Scenes::LivesPopup;
    }
    // The reachability provider and the configuration outlive the fixture, so both are cleared
    // here for the tests that follow.
    ~ShopTest() override {
        Platform::Reachability::SetProvider(nullptr);
        Vantu::Keyfall::GameManager::Instance().configs.reset();
    }

    // A template because the landing page and the shop screen have different offer types with the
    // same label fields.
    template <class Item>
    Item& AddOffer(Platform::GameObject& parent, int i) {
        auto& object = world().CreateObject("offer" + std::to_string(i));
        object.SetParent(&parent);
        auto& item = object.AddComponent<Item>();
        item.lblRubyPrice = &LabelUnder(object, "lblRubyPrice");
        item.lblEnergySupply = &LabelUnder(object, "lblEnergySupply");
        // The three bonus labels hang under this one object, so a single switch shows or hides
        // them together. The plain supply label stays outside, because it is hidden when the bonus
        // is shown.
        auto& bonus = world().CreateObject("bonusField");
        bonus.SetParent(&object);
        item.bonusField = &bonus;
        item.lblOldPrice = &LabelUnder(bonus, "lblOldPrice");
        item.currentPriePrice = &LabelUnder(bonus, "currentPriePrice");
        item.bonuslebel = &LabelUnder(bonus, "bonuslebel");
        return item;
    }
    template <class Tab>
    Tab& AddTab(Platform::GameObject& parent, const std::string& name) {
        auto& object = world().CreateObject(name);
        object.SetParent(&parent);
        auto& tab = object.AddComponent<Tab>();
        auto& on = world().CreateObject("tabOnState");
        on.SetParent(&object);
        tab._tabOnState = &on;
        // The page is placed beside its tab and not under it, so hiding the tab's own object would
        // not hide the page.
        auto& page = world().CreateObject(name + "Page");
        page.SetParent(&parent);
        tab._responsbileTab = &page;
        tab.lbMessage = &LabelUnder(object, "lbMessage");
        return tab;
    }
    Platform::Label& LabelUnder(Platform::GameObject& parent, const std::string& name) {
        auto& object = world().CreateObject(name);
        object.SetParent(&parent);
        return object.AddComponent<Platform::Label>();
    }

    // The landing's shop page, built switched off; Open() switches it on as the landing does.
    Vantu::Keyfall::NewShopSceneController& BuildPage() {
        auto& object = world().CreateObject("tabShop");
        // Switched off before the component is added, so the page does not wake until Open(), when
        // its lists and labels are filled.
        object.SetActive(false);
        auto& page = object.AddComponent<Vantu::Keyfall::NewShopSceneController>();
        for (int i = 0; i < 4; ++i)
            page.listLivesExchangeItem.push_back(&AddOffer<Vantu::Keyfall::NewLivesExchangeItem>(object, i));
        // The tests index this list with HEARTS_TAB and DIAMONDS_TAB, so the order of these two
        // lines must agree with those constants.
        page.shopTabs.push_back(&AddTab<Vantu::Keyfall::NewShopItemTab>(object, "shopTabHearts"));
        page.shopTabs.push_back(&AddTab<Vantu::Keyfall::NewShopItemTab>(object, "shopTabDiamonds"));
        auto& watch = world().CreateObject("watchAdButton");
        watch.SetParent(&object);
        page.watchAdButton = &watch.AddComponent<Platform::Button>();
        // Starts disabled, so a test that finds it enabled knows that the page did it.
        page.watchAdButton->interactable = false;
        page.lblDiamondReward = &LabelUnder(object, "lblDiamondReward");
        // Answers at once, before the call returns. videoWatched is read at that moment, so a test
        // can change the outcome between two videos.
        page.showFreeDiamondVideo = [this](std::function<void(bool)> done) {
            ++videosShown;
            done(videoWatched);
        };
        page_ = &page;
        return page;
    }
    void Open() { page_->gameObject().SetActive(true); }
    void Close() { page_->gameObject().SetActive(false); }

    // Names from the bottom of the stack to the top, so the popup opened last comes last.
    std::vector<std::string> OpenPopups() const {
        std::vector<std::string> names;
        for (auto* popup : popups->popUpStack) names.push_back(popup->name());
        return names;
    }

    std::shared_ptr<Vantu::Keyfall::GameConfigModel> config;
    Vantu::Keyfall::PopupManager* popups = nullptr;
    int videosShown = 0;
    bool videoWatched = true;

private:
    Vantu::Keyfall::NewShopSceneController* page_ = nullptr;
};

}  // namespace MuvraTest
