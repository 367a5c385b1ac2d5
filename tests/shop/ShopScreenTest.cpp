// The framework screen `Shop`: set up every time the stack shows it, its own sub-tab choice, the "x"
// labels, its popups opened on the screen stack, the free video credited before it is counted, and
// its counters of hearts and diamonds.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "meta/navigation/SceneManager.h"
#include "meta/shop/ShopItemTab.h"
#include "meta/shop/ShopSceneController.h"
#include "platform/scenes/SceneStack.h"
#include "scenes/ShopScenes.h"

namespace {

using Vantu::Keyfall::SceneManager;
using Vantu::Keyfall::ShopPage;
using Vantu::Keyfall::ShopSceneController;

// File scope rather than a fixture member, because the signal is given the address of a plain
// function; the count therefore carries over from one test to the next until SetUp clears it.
int announced = 0;
void CountAnnouncement() {
    ++announced;
}

class ShopScreenTest : public MuvraTest::ShopTest {
protected:
    void SetUp() override {
        // The first two values are the lives and diamonds the counters start from, so the labels
        // read "4" and "10" before any purchase.
        Ready(Record(4, 10, 1, "device"));
        stack = &world().CreateObject("ScenesManager").AddComponent<Platform::SceneStack>();
        // With no transition time, a scene change is over within the few frames each test steps.
        stack->transitionSeconds = 0;
        // A builder may return no controller: the scene still exists for the stack, so Find and
        // TopPopup can report it by name.
        stack->Register("Backdrop",
                        [](Platform::SceneBuild&) -> Platform::SceneController* { return nullptr; });
        stack->Register("Landing",
                        [](Platform::SceneBuild&) -> Platform::SceneController* { return nullptr; });
        stack->Register("Shop", Vantu::Keyfall::ShopScenes::BuildShopScreen);
        for (const char* popup :
             {"noInternetPopup", "AdsOverPopUp", "NoAdsPopup", "AdRewardConfirmationPopup"})
            stack->Register(popup,
                            [](Platform::SceneBuild&) -> Platform::SceneController* { return nullptr; });
        SceneManager::Instance().Initialize();
        stack->Open("Backdrop");
        host.Step();
        // Cleared after the backdrop is up and just before connecting, so a test counts only the
        // announcements made by its own shop.
        announced = 0;
        ShopSceneController::OnOpenShopScreen.Connect(&CountAnnouncement);
    }
    // Both the signal and shopScene are static and outlive the fixture. A left-over IAP from the
    // first test would make a later shop open on the diamonds tab, where the counters test expects
    // hearts.
    void TearDown() override {
        ShopSceneController::OnOpenShopScreen.Disconnect(&CountAnnouncement);
        ShopSceneController::shopScene = Scenes::LivesPopup;
    }
    // Opens the shop as a full scene or as a popup, the two routes that decide where its close
    // button leads. The reference is good only until the shop is closed and frames have run, after
    // which the stack no longer finds it.
    ShopSceneController& OpenShop(bool asPopup = false) {
        if (asPopup)
            SceneManager::Instance().OpenPopup(Scenes::Shop);
        else
            SceneManager::Instance().OpenScene(Scenes::Shop);
        host.Step(3);
        auto* shop = dynamic_cast<ShopSceneController*>(stack->Find("Shop"));
        EXPECT_NE(shop, nullptr);
        return *shop;
    }

    Platform::SceneStack* stack = nullptr;
};

TEST_F(ShopScreenTest, OpensOnItsOwnSubTabWithItsXLabelsAndAnnouncesItself) {
    ShopSceneController::shopScene = Scenes::IAP;
    auto& shop = OpenShop();
    EXPECT_TRUE(ShopSceneController::IsOpen);
    // The two shop controllers keep separate open flags, and opening this one must not raise the
    // other's.
    EXPECT_FALSE(Vantu::Keyfall::NewShopSceneController::IsOpen);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(shop.selectedTab(), ShopPage::DIAMONDS_TAB);
    EXPECT_EQ(shop.lblDiamondReward->text, "x5");
    EXPECT_EQ(shop.listLivesExchangeItem[0]->lblEnergySupply->text, "x5");
    EXPECT_EQ(shop.lbLife->text, "4");
    EXPECT_EQ(shop.lbDiamond->text, "10");

    // Its sub-tabs answer its own callback; captions fade rather than change colour.
    shop.shopTabs[ShopPage::HEARTS_TAB]->ClickOnTab();
    EXPECT_EQ(shop.selectedTab(), ShopPage::HEARTS_TAB);
    // Alpha tells the selected caption (1) from the others (0.5).
    EXPECT_FLOAT_EQ(shop.shopTabs[ShopPage::HEARTS_TAB]->lbMessage->color.a, 1.0f);
    EXPECT_FLOAT_EQ(shop.shopTabs[ShopPage::DIAMONDS_TAB]->lbMessage->color.a, 0.5f);

    // The shop replaced the screen it was opened from: its close button leads to the landing screen.
    shop.CloseScene();
    host.Step(3);
    EXPECT_FALSE(ShopSceneController::IsOpen);
    EXPECT_EQ(stack->Find("Shop"), nullptr);
    EXPECT_NE(stack->Find("Landing"), nullptr);
}

// Opened as a popup, the shop leaves the scene beneath it in place, so closing uncovers Backdrop
// and must not load Landing as it does for a full scene.
TEST_F(ShopScreenTest, OverTheContinueOfferItIsAPopupThatClosesItself) {
    auto& shop = OpenShop(true);
    EXPECT_TRUE(shop.isPopup());
    EXPECT_TRUE(ShopSceneController::IsOpen);
    shop.CloseScene();
    host.Step(3);
    EXPECT_FALSE(ShopSceneController::IsOpen);
    EXPECT_EQ(stack->Find("Shop"), nullptr);
    EXPECT_NE(stack->Find("Backdrop"), nullptr);
    EXPECT_EQ(stack->Find("Landing"), nullptr);
}

TEST_F(ShopScreenTest, TooFewDiamondsShowTheDiamondsSubTabAndABoughtOfferUpdatesTheCounters) {
    auto& shop = OpenShop();
    EXPECT_EQ(shop.selectedTab(), ShopPage::HEARTS_TAB);
    shop.listLivesExchangeItem[0]->BuyEnergySupply();  // 25 diamonds, the player has 10
    // The refused purchase moves the player to where diamonds are sold instead of opening a popup.
    EXPECT_EQ(shop.selectedTab(), ShopPage::DIAMONDS_TAB);
    // Enough for one offer: 30 - 25 leaves 5 diamonds, and 4 + 5 gives 9 lives, the two values the
    // labels show a frame later.
    profile().SetCurrentDiamond(30);
    shop.listLivesExchangeItem[0]->BuyEnergySupply();
    host.Step();
    EXPECT_EQ(shop.lbLife->text, "9");
    EXPECT_EQ(shop.lbDiamond->text, "5");
}

TEST_F(ShopScreenTest, AWatchedVideoIsCreditedConfirmedOnTheStackThenCounted) {
    auto& shop = OpenShop();
    // Stays at -1 if the confirmation is never built, which keeps that case apart from a count of
    // 0.
    int countedWhenConfirmed = -1;
    // Takes the place of the empty builder from SetUp. It runs at the moment the stack builds the
    // popup, so it captures the watch count as it stood then.
    stack->Register("AdRewardConfirmationPopup",
                    [this, &countedWhenConfirmed](Platform::SceneBuild&) -> Platform::SceneController* {
                        countedWhenConfirmed = profile().TotalAdsWatch();
                        return nullptr;
                    });
    // Stands in for the video and reports success inside the same call, so no ad service is
    // needed.
    shop.showFreeDiamondVideo = [](std::function<void(bool)> done) { done(true); };
    shop.ShowVideoAds();
    host.Step(3);
    // The reward is 5 on top of the 10 diamonds in the record.
    EXPECT_EQ(profile().CurrentDiamond(), 15);
    EXPECT_EQ(profile().TotalAdsWatch(), 1);
    // Proves the order: the popup was built while the count was still 0, and the 1 seen above came
    // afterwards.
    EXPECT_EQ(countedWhenConfirmed, 0);
    // The null check turns a missing popup into a readable mismatch instead of a crash.
    EXPECT_EQ(stack->TopPopup() ? stack->TopPopup()->sceneName() : std::string(),
              "AdRewardConfirmationPopup");
    EXPECT_TRUE(OpenPopups().empty());  // nothing on the template layer

    // Removes the confirmation first, so that the next TopPopup can only be the answer to the
    // second request.
    stack->Close(true);
    // With 5 videos already counted, the same button leads to AdsOverPopUp.
    profile().SetTotalAdsWatch(5);
    shop.ShowVideoAds();
    host.Step(3);
    EXPECT_EQ(stack->TopPopup() ? stack->TopPopup()->sceneName() : std::string(), "AdsOverPopUp");
}

}  // namespace
