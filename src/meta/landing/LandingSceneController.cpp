/*
 * Switches the landing screen's four pages in place and keeps the tab bar's highlight in step with
 * them. Pages and buttons are numbered separately, and tabButtonPage maps a button to its page, so
 * opening a page and highlighting its button are two calls. OnSet stores a requested page and
 * OnShown consumes it. OnEnable puts handlers into static hooks that the heart and disk shortcuts
 * and the home page use, and OnDisable takes them out again.
 */
#include "meta/landing/LandingSceneController.h"

#include <any>
#include <utility>

#include "core/game/GameConsts.h"
#include "meta/home/NewHomeSceneController.h"
#include "meta/home/NewTopPanelButtonAnimation.h"
#include "meta/shop/NewShopItemTab.h"
#include "platform/core/GameObject.h"
#include "platform/render/Palette.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Vantu::Keyfall {

namespace {
// The open page's button rides a little higher than the others.
constexpr float kLift = 14;
}  // namespace

void LandingSceneController::OnEnable() {
    // Both hooks are static and capture this object, so they may stay set only while it is
    // enabled; OnDisable clears them.
    OnTopBarButtons = [this](int id) { HighlightTabButton(id); };
    NewHomeSceneController::OnBuySongWithDisk = [this] { OnTopBarDiskButtonClicked(); };
}

void LandingSceneController::OnSet(const Platform::SceneData& data) {
    // Only data holding exactly an int is a page request; other data leaves openAt_ unchanged. The
    // range is checked later, in OnShown.
    if (const int* page = std::any_cast<int>(&data)) openAt_ = *page;
}

void LandingSceneController::OnShown() {
    // The order is the priority: a requested page, then the hearts request, then the home page on
    // the first showing. When none applies, the page that was open stays. If a page was requested,
    // the hearts flag is left set for a later showing.
    if (openAt_ >= 0 && openAt_ < TAB_COUNT) {
        // Resetting openAt_ to -1 while reading it makes the request count once; the next showing
        // does not jump back to that page.
        const int page = std::exchange(openAt_, -1);
        onClickMainMenuTabs(page);
        // Looks the button up from the page, the reverse of tabButtonPage: page 2 is found at
        // button 3, since the table is 0, 1, 3, 2.
        for (int button = 0; button < TAB_COUNT; ++button)
            if (tabButtonPage[button] == page) HighlightTabButton(button);
    } else if (GameConsts::NavigatetoHearts) {
        // Asked once (a run without hearts): the next visit opens where the player left it.
        GameConsts::NavigatetoHearts = false;
        OnTopBarHeartButtonClicked();
    } else if (currentTab_ < 0) {
        onClickMainMenuTabs(0);
        HighlightTabButton(0);
    }
}

void LandingSceneController::OnDisable() {
    OnTopBarButtons = nullptr;
    NewHomeSceneController::OnBuySongWithDisk = nullptr;
}

// Leaves exactly the chosen page active among those that are set. An id outside 0 to 3 changes
// nothing, so currentTab_ stays a valid page or its initial -1. The tab bar is not touched here.
void LandingSceneController::onClickMainMenuTabs(int id) {
    if (id < 0 || id >= TAB_COUNT) return;
    for (int i = 0; i < TAB_COUNT; ++i)
        if (mainMenuTabs[i]) mainMenuTabs[i]->SetActive(i == id);
    currentTab_ = id;
}

void LandingSceneController::OnTabButton(int buttonId) {
    if (buttonId < 0 || buttonId >= TAB_COUNT) return;
    onClickMainMenuTabs(tabButtonPage[buttonId]);
    HighlightTabButton(buttonId);
}

// Takes a button id, not a page number. It restyles all buttons on each call, so the one
// highlighted before is reset without being remembered.
void LandingSceneController::HighlightTabButton(int buttonId) {
    highlighted_ = buttonId;
    for (int i = 0; i < TAB_COUNT; ++i) {
        auto* button = tabButtons[i];
        if (!button) continue;
        const bool on = i == buttonId;
        if (auto* rect = button->GetComponent<Platform::RectTransform>())
            rect->anchoredPosition.y = on ? kLift : 0;
        if (auto* image = button->GetComponent<Platform::Image>())
            image->color = on ? Platform::Palette::BLUE : Platform::Palette::PANEL;
        if (auto* label = button->GetComponentInChildren<Platform::Label>(true))
            label->color = on ? Platform::Palette::WHITE : Platform::Palette::TEXT_MUTED;
        if (auto* animation = tabAnimations[i]) animation->Select(buttonId);
    }
}

void LandingSceneController::OnTopBarHeartButtonClicked() {
    // The hook takes the shop's button id, 3, while the next call takes its page number, 2.
    if (OnTopBarButtons) OnTopBarButtons(SHOP_TAB_BUTTON);
    onClickMainMenuTabs(SHOP_TAB);
    callShopItem(0);
}

void LandingSceneController::OnTopBarDiskButtonClicked() {
    if (OnTopBarButtons) OnTopBarButtons(SHOP_TAB_BUTTON);
    onClickMainMenuTabs(SHOP_TAB);
    callShopItem(1);
}

// Each shop tab is told which tab was chosen, the chosen one included, so the others can react as
// well. An index with no tab behind it is ignored.
void LandingSceneController::callShopItem(int n) {
    if (n < 0 || n >= static_cast<int>(mainShopTabs.size()) || !mainShopTabs[n]) return;
    for (auto* tab : mainShopTabs)
        if (tab) tab->UpdateChange(*mainShopTabs[n]);
}

void LandingSceneController::OpenLeaderboard() {
    if (openLeaderboardPopup) openLeaderboardPopup();
}

void LandingSceneController::OnKeyBack() {
    if (openExitConfirmation) openExitConfirmation();
}

}  // namespace Vantu::Keyfall
