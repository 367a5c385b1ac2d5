#pragma once
// The landing screen: a hub of four tab pages switched in place (0 home, 1 ranking, 2 shop,
// 3 settings), the tab bar that shows which is open, the top bar's heart and diamond buttons that open
// the shop on its hearts or diamonds sub-tab, and the back key asking whether to leave the game.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/audio/LandingMusicSource.h"
#include "platform/scenes/SceneController.h"

namespace Platform {
class GameObject;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewShopItemTab;
class NewTopPanelButtonAnimation;

class LandingSceneController : public Platform::SceneController, public LandingMusicSource {
public:
    static constexpr int TAB_COUNT = 4;
    static constexpr int SHOP_TAB = 2;
    // The tab bar's button of the shop page (buttons carry their own ids, see tabButtonPage).
    static constexpr int SHOP_TAB_BUTTON = 3;
    static constexpr const char* BACKGROUND_MUSIC = "Muvra BG Music-Temp";

    std::array<Platform::GameObject*, TAB_COUNT> mainMenuTabs{};
    std::vector<NewShopItemTab*> mainShopTabs;
    // The top-bar buttons' highlight listens to it (takes a tab-button id).
    static inline std::function<void(int)> OnTopBarButtons;

    // The tab bar's buttons by id: the object that is lifted and tinted while its page is open, and
    // the page it opens.
    std::array<Platform::GameObject*, TAB_COUNT> tabButtons{};
    static constexpr std::array<int, TAB_COUNT> tabButtonPage = {0, 1, 3, 2};

    // The tab buttons' highlight looks, by button id (the top bar's counters are the menu bar's).
    std::array<NewTopPanelButtonAnimation*, TAB_COUNT> tabAnimations{};

    // Where the landing screen hands over; the scene data connects them to the scene and popup managers.
    std::function<void()> openExitConfirmation;
    std::function<void()> openLeaderboardPopup;

    void onClickMainMenuTabs(int id);
    // A tab-bar button: its page opens and the button is highlighted.
    void OnTabButton(int buttonId);
    void OnTopBarHeartButtonClicked();
    void OnTopBarDiskButtonClicked();
    void callShopItem(int n);
    void OpenLeaderboard();
    // Opened with a page number (an int), the screen shows that page instead of the home page.
    void OnSet(const Platform::SceneData& data) override;
    void OnShown() override;
    void OnKeyBack() override;

    int currentTab() const { return currentTab_; }
    int highlightedButton() const { return highlighted_; }
    std::string CurrentMusicName() const override { return BACKGROUND_MUSIC; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HighlightTabButton(int buttonId);
    int currentTab_ = -1;
    int highlighted_ = -1;
    int openAt_ = -1;
};

}  // namespace Vantu::Keyfall
