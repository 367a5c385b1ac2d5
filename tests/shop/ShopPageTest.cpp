// The shop page of the landing screen and the shop screen's offers: diamonds for lives at the
// configured or default rates, the bonus arithmetic, too few diamonds leading to the diamonds
// sub-tab, and the five free videos of an hour window.
#include <gtest/gtest.h>

#include <limits>

#include "ShopFixture.h"
#include "meta/navigation/PopupButton.h"
#include "meta/shop/LivesExchangeItem.h"
#include "meta/shop/ShopRules.h"
#include "support/CaseName.h"

namespace {

using MuvraTest::ShopTest;

using Vantu::Keyfall::NewShopSceneController;
using Vantu::Keyfall::ShopPage;
using Vantu::Keyfall::ShopRules;

// One built-in offer: its place in listLivesExchangeItem, its price in diamonds and the lives it
// gives. The names contain spaces, which googletest does not accept in parameter names, so the
// suite depends on NameField to convert them.
struct DefaultOffer {
    const char* name;
    int index;
    int price;
    int lives;
};

// Sets none of the configuration's exchange lists, so the page falls back on its built-in offers.
class DefaultOffers : public MuvraTest::ShopTest, public testing::WithParamInterface<DefaultOffer> {};

// The record holds exactly the price, which tests the boundary: a balance equal to the price is
// enough and ends at 0. For the first offer, 25 diamonds and 3 lives become 0 and 8.
TEST_P(DefaultOffers, ExactPriceBuysTheOffersLives) {
    const auto& c = GetParam();
    Ready(Record(3, c.price, 1, "device"));
    auto& page = BuildPage();
    Open();
    auto& item = *page.listLivesExchangeItem[c.index];
    EXPECT_EQ(item.lblRubyPrice->text, "x" + std::to_string(c.price));
    EXPECT_EQ(item.lblEnergySupply->text, std::to_string(c.lives));
    // Without a bonus the plain amount is shown and the struck-out one stays hidden.
    EXPECT_FALSE(item.bonusField->activeSelf());

    item.BuyEnergySupply();
    EXPECT_EQ(profile().CurrentDiamond(), 0);
    EXPECT_EQ(profile().CurrentLife(), 3 + c.lives);
    // A purchase that succeeds leaves the player on the hearts sub-tab; only a lack of diamonds
    // moves the page.
    EXPECT_EQ(page.selectedTab(), ShopPage::HEARTS_TAB);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultOffers,
                         testing::Values(DefaultOffer{"25 diamonds for 5 lives", 0, 25, 5},
                                         DefaultOffer{"45 diamonds for 10 lives", 1, 45, 10},
                                         DefaultOffer{"85 diamonds for 20 lives", 2, 85, 20},
                                         DefaultOffer{"200 diamonds for 60 lives", 3, 200, 60}),
                         MuvraTest::NameField());

// The first offer costs 25, so 24 is the smallest possible shortfall. Neither balance may move.
TEST_F(ShopTest, OneDiamondShortSwitchesToTheDiamondsSubTabAndBuysNothing) {
    Ready(Record(3, 24, 1, "device"));
    auto& page = BuildPage();
    Open();
    EXPECT_TRUE(page.shopTabs[ShopPage::HEARTS_TAB]->isOn());
    page.listLivesExchangeItem[0]->BuyEnergySupply();
    EXPECT_EQ(profile().CurrentDiamond(), 24);
    EXPECT_EQ(profile().CurrentLife(), 3);
    // The page's selected index, the tabs' on state and the panels they show are separate pieces
    // of state. All three are checked because a switch that updated only some would leave the
    // wrong panel under a lit tab.
    EXPECT_EQ(page.selectedTab(), ShopPage::DIAMONDS_TAB);
    EXPECT_TRUE(page.shopTabs[ShopPage::DIAMONDS_TAB]->isOn());
    EXPECT_FALSE(page.shopTabs[ShopPage::HEARTS_TAB]->isOn());
    EXPECT_TRUE(page.shopTabs[ShopPage::DIAMONDS_TAB]->_responsbileTab->activeSelf());
    EXPECT_FALSE(page.shopTabs[ShopPage::HEARTS_TAB]->_responsbileTab->activeSelf());
}

// Bought lives are added in full, 19 + 10 = 29, and are not cut off at a maximum.
TEST_F(ShopTest, LivesAboveTheMaximumAreSold) {
    Ready(Record(19, 45, 1, "device"));
    auto& page = BuildPage();
    Open();
    page.listLivesExchangeItem[1]->BuyEnergySupply();
    EXPECT_EQ(profile().CurrentLife(), 29);
}

TEST_F(ShopTest, BonusOfFifteenPercentOnTenLivesGrantsTwelve) {
    // The four lists are parallel: entry i of each describes offer i. They are filled before the
    // page opens, because opening is when the offers are drawn from them.
    config->lives_exchange_values = {10, 20};
    config->lives_exchange_prices = {40, 70};
    config->lives_exchange_bonus = {15, 0};
    config->lives_exchange_sku = {"lives_10", "lives_20"};
    Ready(Record(0, 40, 1, "device"));
    auto& page = BuildPage();
    Open();
    auto& item = *page.listLivesExchangeItem[0];
    EXPECT_TRUE(item.bonusField->activeSelf());
    EXPECT_FALSE(item.lblEnergySupply->gameObject().activeSelf());
    EXPECT_EQ(item.lblOldPrice->text, "10");
    EXPECT_EQ(item.currentPriePrice->text, "12");
    // Despite its name, originalValue holds the lives actually granted, bonus included; the amount
    // before the bonus survives only in the lblOldPrice label.
    EXPECT_EQ(item.originalValue, 12);
    EXPECT_EQ(item.skuID, "lives_10");
    // Offers the configuration does not fill are not shown.
    EXPECT_FALSE(page.listLivesExchangeItem[2]->gameObject().activeSelf());

    item.BuyEnergySupply();
    EXPECT_EQ(profile().CurrentLife(), 12);
    EXPECT_EQ(profile().CurrentDiamond(), 0);

    // Opening the page again draws the offer from the configuration again: no bonus on the bonus.
    Close();
    // Drawing the offer overwrites originalValue with 12. If reopening worked from that value
    // instead of the configuration, 15% more would make it 14.
    Open();
    EXPECT_EQ(item.originalValue, 12);
    EXPECT_EQ(item.lblOldPrice->text, "10");
}

// A configured value and percentage may be any numbers: the lives stay a count, never wrapped round.
TEST(ShopRulesBonus, StaysInTheRangeOfACountForAnyConfiguredNumbers) {
    // Each case would leave the 32-bit range if computed in int: the maximum doubled, a million
    // multiplied about 21 million times, and the minimum doubled. The result stops at the nearer
    // end instead.
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(ShopRules::WithBonus(most, 100), most);
    EXPECT_EQ(ShopRules::WithBonus(1000000, most), most);
    EXPECT_EQ(ShopRules::WithBonus(std::numeric_limits<int32_t>::min(), 100),
              std::numeric_limits<int32_t>::min());
}

// Two of the three entries end up without lives to sell: -5 is negative from the start, and 4 with
// a bonus of -200% falls below zero. Price and id must move up together with their value, or the
// remaining offer would be sold at another's price.
TEST_F(ShopTest, AnOfferThatWouldSellNoLifeIsLeftOutAndTheNextMovesUp) {
    config->lives_exchange_values = {-5, 10, 4};
    config->lives_exchange_prices = {25, 40, 30};
    config->lives_exchange_bonus = {0, 0, -200};
    config->lives_exchange_sku = {"minus", "lives_10", "none"};
    const auto offers = ShopRules::Offers(config.get());
    // Stops the test before offers[0] is read from a list that might be empty.
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].sku, "lives_10");
    EXPECT_EQ(offers[0].price, 40);

    Ready(Record(3, 100, 1, "device"));
    auto& page = BuildPage();
    Open();
    // The offer configured second fills the first slot, so a slot's index on the page is not
    // always its index in the configuration.
    EXPECT_EQ(page.listLivesExchangeItem[0]->skuID, "lives_10");
    EXPECT_FALSE(page.listLivesExchangeItem[1]->gameObject().activeSelf());
}

// The half is added to the bonus alone and the sum is then cut to a whole number. So 20 at 25%
// gains int(5 + 0.5) = 5, and 7 at 0% gains int(0.5) = 0.
TEST(ShopRulesBonus, RoundsHalfUpInSinglePrecision) {
    EXPECT_EQ(ShopRules::WithBonus(10, 15), 12);  // 10 + int(1.5 + 0.5)
    EXPECT_EQ(ShopRules::WithBonus(10, 14), 11);  // 10 + int(1.4 + 0.5)
    EXPECT_EQ(ShopRules::WithBonus(20, 25), 25);
    EXPECT_EQ(ShopRules::WithBonus(7, 0), 7);
}

// A list shorter than the values must not be read past its end. The second offer therefore gets
// price 0, which here means that it cannot be bought.
TEST_F(ShopTest, ShortConfigurationListsSellNothingAtAnUnreadPrice) {
    // Values without prices, bonus or ids: the offer reads price 0 and is not given away.
    config->lives_exchange_values = {5, 10};
    config->lives_exchange_prices = {30};
    Ready(Record(0, 100, 1, "device"));
    auto& page = BuildPage();
    Open();
    auto& second = *page.listLivesExchangeItem[1];
    EXPECT_EQ(second.price, 0);
    EXPECT_EQ(second.skuID, "");
    second.BuyEnergySupply();
    EXPECT_EQ(profile().CurrentLife(), 0);
    EXPECT_EQ(profile().CurrentDiamond(), 100);
    // The missing bonus and id do not stop the first offer, which has a price: 100 - 30 = 70.
    page.listLivesExchangeItem[0]->BuyEnergySupply();
    EXPECT_EQ(profile().CurrentLife(), 5);
    EXPECT_EQ(profile().CurrentDiamond(), 70);
}

// The bonus layout depends on the lives gained, not on the percentage being above zero: int(0.24 +
// 0.5) is 0.
TEST_F(ShopTest, ABonusThatRoundsToNothingIsNotOffered) {
    // 2% of 12 lives is no life: the offer is the plain 12, not 12 struck out and 12.
    config->lives_exchange_values = {12};
    config->lives_exchange_prices = {40};
    config->lives_exchange_bonus = {2};
    config->lives_exchange_sku = {"lives_12"};
    Ready(Record(0, 40, 1, "device"));
    auto& page = BuildPage();
    Open();
    auto& item = *page.listLivesExchangeItem[0];
    EXPECT_FALSE(item.bonusField->activeSelf());
    EXPECT_TRUE(item.lblEnergySupply->gameObject().activeSelf());
    EXPECT_EQ(item.lblEnergySupply->text, "12");
}

// The item stands alone here with no page around it, so its fields are set by hand before InitUI
// writes the labels. On the page the same label is a bare number.
TEST_F(ShopTest, ShopScreenOffersWriteTheirPlainAmountWithAnX) {
    Ready(Record(0, 0, 1, "device"));
    auto& holder = world().CreateObject("Shop");
    auto& item = AddOffer<Vantu::Keyfall::LivesExchangeItem>(holder, 0);
    item.originalValue = 5;
    item.price = 25;
    item.InitUI();
    EXPECT_EQ(item.lblEnergySupply->text, "x5");
    EXPECT_EQ(item.lblRubyPrice->text, "x25");
}

// A free function with a global counter, because disconnecting needs the same function that was
// connected. The test sets the counter to zero before it connects.
int announced = 0;
void CountAnnouncement() {
    ++announced;
}

TEST_F(ShopTest, IapOpensOnTheDiamondsSubTabAndPopupButtonsSwitchAnOpenPage) {
    Ready(Record(0, 0, 1, "device"));
    // Static state, read when the page opens to choose the sub-tab, so it has to be set before
    // Open.
    NewShopSceneController::shopScene = Scenes::IAP;
    auto& page = BuildPage();
    announced = 0;
    NewShopSceneController::OnOpenShopScreen.Connect(&CountAnnouncement);
    Open();
    EXPECT_TRUE(NewShopSceneController::IsOpen);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(page.selectedTab(), ShopPage::DIAMONDS_TAB);
    EXPECT_EQ(page.lblDiamondReward->text, "5");

    // The signal carries no target: the open page reads shopScene again when it arrives, which is
    // why the assignment comes before the dispatch.
    NewShopSceneController::shopScene = Scenes::LivesPopup;
    Vantu::Keyfall::PopupButton::OnOpenSpecificShopScreen.Dispatch();
    EXPECT_EQ(page.selectedTab(), ShopPage::HEARTS_TAB);
    page.shopTabs[ShopPage::DIAMONDS_TAB]->ClickOnTab();
    EXPECT_EQ(page.selectedTab(), ShopPage::DIAMONDS_TAB);

    Close();
    EXPECT_FALSE(NewShopSceneController::IsOpen);
    // Nothing is checked after this dispatch; it only has to pass without reaching the closed
    // page.
    NewShopSceneController::shopScene = Scenes::IAP;
    Vantu::Keyfall::PopupButton::OnOpenSpecificShopScreen.Dispatch();  // no longer listening
    // The signal is static and outlives the test, so the counter is disconnected to keep it out of
    // later ones.
    NewShopSceneController::OnOpenShopScreen.Disconnect(&CountAnnouncement);
}

// Starts each test with the page open and no lives or diamonds, so every diamond seen afterwards
// came from a video.
class FreeVideos : public MuvraTest::ShopTest {
protected:
    void SetUp() override {
        Ready(Record(0, 0, 1, "device"));
        page = &BuildPage();
        Open();
    }
    NewShopSceneController* page = nullptr;
};

// Each video pays 5 diamonds, so five give 25. The sixth press must show no video and pay nothing,
// but the button stays active so that the press can explain why.
TEST_F(FreeVideos, FivePerHourWindowThenTheSixthPressShowsAdsOver) {
    EXPECT_TRUE(page->watchAdButton->interactable);
    for (int i = 0; i < 5; ++i) {
        page->ShowVideoAds();
        // Closes the confirmation that each reward opens, so that the list checked at the end
        // holds only the popup of the sixth press.
        popups->ClosePopup();
    }
    EXPECT_EQ(videosShown, 5);
    EXPECT_EQ(profile().CurrentDiamond(), 25);
    EXPECT_EQ(profile().TotalAdsWatch(), 5);

    page->ShowVideoAds();
    EXPECT_EQ(videosShown, 5);
    EXPECT_EQ(OpenPopups(), (std::vector<std::string>{"AdsOverPopup"}));
    EXPECT_TRUE(page->watchAdButton->interactable);
    EXPECT_EQ(profile().CurrentDiamond(), 25);
}

// The window is examined when the page opens, hence the Close and Open after each change of the
// clock. At 3599 seconds the five videos still count; at 3600 the count returns to 0 and the new
// window is dated from that moment.
TEST_F(FreeVideos, TheWindowStartsAgainWhenThePageOpensAnHourAfterItsStart) {
    for (int i = 0; i < 5; ++i) page->ShowVideoAds();
    const int started = profile().LasttimeRefilled();
    EXPECT_EQ(started, static_cast<int>(now));

    now += 3599;
    Close();
    Open();
    EXPECT_EQ(profile().TotalAdsWatch(), 5);
    now += 1;
    Close();
    Open();
    EXPECT_EQ(profile().TotalAdsWatch(), 0);
    EXPECT_EQ(profile().LasttimeRefilled(), started + 3600);
    page->ShowVideoAds();
    EXPECT_EQ(videosShown, 6);
}

// A window dated after now (the clock was set back after it began) would stay closed for as long as
// the clock went back, days maybe: it starts again from now instead.
TEST_F(FreeVideos, AWindowDatedAfterNowStartsAgainRatherThanStayClosedForDays) {
    for (int i = 0; i < 5; ++i) page->ShowVideoAds();
    now -= 3 * 86400;
    Close();
    Open();
    EXPECT_EQ(profile().TotalAdsWatch(), 0);
    EXPECT_EQ(profile().LasttimeRefilled(), static_cast<int>(now));
    page->ShowVideoAds();
    EXPECT_EQ(videosShown, 6);
    // ... and counts its hour from then, as any window does.
    now += 3599;
    // One second short of the hour, the single video watched since the restart must still be
    // counted, so the window has not started over again.
    Close();
    Open();
    EXPECT_EQ(profile().TotalAdsWatch(), 1);
}

// An unfinished video must neither pay nor use up one of the five: the balance stays at 5 and the
// count at 1.
TEST_F(FreeVideos, AWatchedVideoConfirmsTheRewardAndAnUnfinishedOneSaysNoAds) {
    page->ShowVideoAds();
    EXPECT_EQ(OpenPopups(), (std::vector<std::string>{"AdRewardConfirmationPopup"}));
    // The popup gets its texts through a shared std::any. The pointer form of any_cast gives null
    // if another type is stored there, which the next check reports instead of an exception.
    const auto* shown =
        std::any_cast<std::vector<std::string>>(&Vantu::Keyfall::StaticDataManager::generalObj);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, (std::vector<std::string>{"5", "Discs"}));
    popups->ClosePopup();

    videoWatched = false;
    page->ShowVideoAds();
    EXPECT_EQ(OpenPopups(), (std::vector<std::string>{"NoAdsPopup"}));
    EXPECT_EQ(profile().CurrentDiamond(), 5);
    EXPECT_EQ(profile().TotalAdsWatch(), 1);
}

// The connection is checked before the video is requested, so the count of videos shown stays at
// 0.
TEST_F(FreeVideos, WithoutAConnectionNoVideoIsAskedFor) {
    Platform::Reachability::SetProvider([] { return false; });
    page->ShowVideoAds();
    EXPECT_EQ(videosShown, 0);
    EXPECT_EQ(OpenPopups(), (std::vector<std::string>{"noInternetPopup"}));
}

}  // namespace
