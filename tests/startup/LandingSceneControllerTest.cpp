/*
 * Drives the landing controller directly on a hand-built object tree, without the real scene.
 * Tests call OnShown to choose the first page, then press tabs or top bar buttons and check which
 * page objects are active. One page is shown at a time, and the shop page has two sub-pages that
 * follow the same rule.
 */
#include "meta/landing/LandingSceneController.h"

#include <gtest/gtest.h>

#include "core/game/GameConsts.h"
#include "meta/shop/NewShopItemTab.h"
#include "support/HeadlessFixture.h"

using namespace Vantu::Keyfall;

namespace {

// A bare landing screen: four pages, two shop sub-tabs with their pages.
class Landing : public MuvraTest::HeadlessTest {
protected:
    // Wires by hand the references the controller works on: the page array, the sub-tab list and
    // the quit callback. Sub-tab 0 is hearts and 1 is diamonds, so the order of creation matters.
    Landing() {
        auto& root = world().CreateObject("Landing");
        landing = &root.AddComponent<LandingSceneController>();
        for (int i = 0; i < LandingSceneController::TAB_COUNT; ++i) {
            std::string name = "tab";
            name += std::to_string(i);
            landing->mainMenuTabs[i] = &root.AddChild(name);
        }
        for (int i = 0; i < 2; ++i) {
            auto& tab = root.AddChild("shopTab" + std::to_string(i)).AddComponent<NewShopItemTab>();
            // The page a sub-tab shows and hides; SubPageShown reads its active state.
            tab._responsbileTab = &root.AddChild("shopPage" + std::to_string(i));
            landing->mainShopTabs.push_back(&tab);
        }
        // Counts the request instead of opening a popup, so the back key can be tested without a
        // scene stack.
        landing->openExitConfirmation = [this] { ++exitAsked; };
    }
    // The flag is static, so a test that failed before it was used up would otherwise send the
    // next landing screen to the shop.
    ~Landing() override { GameConsts::NavigatetoHearts = false; }

    // One entry per page in index order, so a single comparison also catches two pages shown at
    // once.
    std::vector<bool> PagesShown() const {
        std::vector<bool> shown;
        for (auto* page : landing->mainMenuTabs) shown.push_back(page->activeSelf());
        return shown;
    }
    bool SubPageShown(int i) const { return landing->mainShopTabs[i]->_responsbileTab->activeSelf(); }

    LandingSceneController* landing = nullptr;
    int exitAsked = 0;
};

TEST_F(Landing, OpensOnTheHomePageAndSwitchesPagesInPlace) {
    landing->OnShown();
    EXPECT_EQ(PagesShown(), (std::vector<bool>{true, false, false, false}));
    landing->onClickMainMenuTabs(3);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, false, true}));
    landing->onClickMainMenuTabs(7);  // no such page: nothing changes
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(Landing, OpensOnTheShopWhenAskedToNavigateToHearts) {
    GameConsts::NavigatetoHearts = true;
    landing->OnShown();
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(landing->highlightedButton(), LandingSceneController::SHOP_TAB_BUTTON);
    EXPECT_TRUE(SubPageShown(0));  // the hearts
    // Used once: coming back to the landing screen later opens where the player left it.
    EXPECT_FALSE(GameConsts::NavigatetoHearts);
}

// A top bar button as a member function pointer, with the index of the sub-tab it must select.
struct TopBarCase {
    const char* name;
    void (LandingSceneController::*button)();
    int subTab;
};
class LandingTopBar : public Landing, public testing::WithParamInterface<TopBarCase> {};

TEST_P(LandingTopBar, OpensTheShopOnItsSubTab) {
    landing->OnShown();
    // No button announces -1, so a callback that never ran is noticed.
    int announced = -1;
    LandingSceneController::OnTopBarButtons = [&](int id) { announced = id; };
    (landing->*GetParam().button)();
    // The announced id is not the page index: the shop is announced as 3 but sits at index 2 of
    // mainMenuTabs.
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(landing->currentTab(), LandingSceneController::SHOP_TAB);
    EXPECT_EQ(SubPageShown(GetParam().subTab), true);
    // With two sub-tabs, 1 - subTab is the other one: 0 gives 1 and 1 gives 0.
    EXPECT_EQ(SubPageShown(1 - GetParam().subTab), false);
    EXPECT_TRUE(landing->mainShopTabs[GetParam().subTab]->isOn());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LandingTopBar,
    testing::Values(TopBarCase{"Heart", &LandingSceneController::OnTopBarHeartButtonClicked, 0},
                    TopBarCase{"Diamond", &LandingSceneController::OnTopBarDiskButtonClicked, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Landing, TheBackKeyAsksWhetherToQuit) {
    landing->OnKeyBack();
    EXPECT_EQ(exitAsked, 1);
}

TEST_F(Landing, TheShopButtonOfTheTabBarOpensTheShopPage) {
    landing->OnShown();
    // Takes a button id, whereas onClickMainMenuTabs takes a page index.
    landing->OnTabButton(LandingSceneController::SHOP_TAB_BUTTON);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(landing->highlightedButton(), LandingSceneController::SHOP_TAB_BUTTON);
}

}  // namespace
