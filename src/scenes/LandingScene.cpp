/*
 * Assembles the landing screen under one root: background, safe area, four tab pages, top bar and
 * tab bar. The landing and menu controllers are created first, and each building step then stores
 * its nodes in them, so they hold pointers into the tree they belong to. Clicks run from the
 * buttons to the landing controller with a tab id or shop index. The home and settings controllers
 * reach other scenes, popups and services through callbacks connected here. Shop sub-tabs must be
 * registered before the shop's pages are built, which is the last step.
 */
#include "scenes/LandingScene.h"

#include <string>

#include "core/localization/LocalizationManager.h"
#include "core/localization/TextKeys.h"
#include "meta/ads/AdsPopUpModel.h"
#include "meta/ads/IronSourceMediationHelper.h"
#include "meta/daily/DailyRewardPopUp.h"
#include "meta/home/NewHomeSceneController.h"
#include "meta/home/NewMainMenuController.h"
#include "meta/home/NewTopPanelButtonAnimation.h"
#include "meta/home/SongInformationPopUpController.h"
#include "meta/landing/LandingSceneController.h"
#include "meta/navigation/MessageBoxDataModel.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/PopupName.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/navigation/SceneManager.h"
#include "meta/settings/NewSettingSceneController.h"
#include "meta/shop/NewShopItemTab.h"
#include "platform/core/World.h"
#include "platform/render/Palette.h"
#include "platform/services/CloudBackend.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "scenes/FittedLabel.h"
#include "scenes/HomeScene.h"
#include "scenes/SceneTexts.h"
#include "scenes/SettingsScene.h"
#include "scenes/ShopScenes.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;
using Scenes = ProjectConstants::Scenes;
using Platform::CloudBackend;
using Platform::DeviceInfo;

namespace {
// Fits the top bar exactly: its height of 160 less the row's padding of 28 above and below leaves
// 104.
constexpr float kPillHeight = 104;
constexpr float kPillWidth = 230;
constexpr float kIcon = 72;

// A counter of the top bar: a pill with an icon and a number; hearts and diamonds are buttons.
RectTransform& BuildPill(RectTransform& bar, const std::string& name, const char* icon, const char* labelName,
                         Label*& value, bool button) {
    // `value` is a reference to a controller's pointer field, which is filled in at the end of
    // this function. Pass true for `button` if the caller is going to attach a click handler;
    // otherwise the pill is only an image.
    auto& pill = bar.Child(name).Size(kPillWidth, kPillHeight);
    if (button)
        pill.With<Button>(Look{"ui_card", P::PANEL});
    else
        pill.With<Image>(Look{"ui_card", P::PANEL});
    pill.Child("icon")
        .Anchored(Anchor::Left, {18, 0})
        .Size(kIcon, kIcon)
        .With<Image>(Look{icon, Color::white(), false});  // the icons carry their own colours
    // The number starts 102 from the pill's left edge, the icon's 72 plus 30, so it keeps clear of
    // the icon as it grows. It may shrink from 50 to 30.
    auto& number = pill.Child(labelName).Anchored(Anchor::Stretch).Margins(kIcon + 30, 0, 24, 0);
    FittedLabel(number, Font::LatinBold, 50, P::TEXT_DARK, "0", 30).alignment = TextAlignment::Left;
    number.Bind(value);
    return pill;
}

// Creates the counters from left to right and gives the menu controller their labels, which show
// "0" until it sets them. Clicks on hearts and diamonds go to the landing controller instead.
void BuildTopBar(RectTransform& safe, LandingSceneController& landing, NewMainMenuController& menu) {
    auto& bar = safe.Child("topBar").Anchored(Anchor::TopStretch).Height(LandingScene::TOP_BAR_HEIGHT);
    menu.topBar = &bar.gameObject();
    auto& row = bar.Child("counters")
                    .Anchored(Anchor::Stretch)
                    .Margins(LandingScene::MARGIN, 0, LandingScene::MARGIN, 0);
    auto& layout = row.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 18.0f);
    layout.expandChildren = true;
    layout.padding = {0, 28, 0, 28};
    auto& hearts = BuildPill(row, "heartButton", "heart", "lbLife", menu.lbLife, true);
    hearts.OnClick(&landing, &LandingSceneController::OnTopBarHeartButtonClicked);
    // The time to the next heart hangs under the hearts' pill while they recharge.
    auto& countdown = hearts.Child("goLifeCountdown").Anchored(Anchor::Bottom, {0, -18}).Size(140, 42);
    countdown.With<Image>(Look{"ui_pill", P::INK_TOP, false}).Bind(menu.goLifeCountdown);
    auto& time = countdown.Child("lbLifeCountdown").Anchored(Anchor::Stretch).Margins(8, 0, 8, 0);
    menu.lbLifeCountdown = &FittedLabel(time, Font::LatinBold, 30, P::WHITE, "", 20);
    // Starts hidden, after its label has been built and stored, so the menu controller has both at
    // hand when there is a time to show.
    countdown.gameObject().SetActive(false);
    auto& diamonds = BuildPill(row, "diamondButton", "diamond", "lbDiamond", menu.lbDiamond, true);
    diamonds.OnClick(&landing, &LandingSceneController::OnTopBarDiskButtonClicked);
    menu.diamondPill = &diamonds.gameObject();
    BuildPill(row, "starPill", "star_full", "lbStar", menu.lbStar, false);
    BuildPill(row, "crownPill", "crown_full", "lbCrown", menu.lbCrown, false);
}

// Makes a page that fills the content area, with its translated title from 20 to 130 below the
// top, and returns it for the caller to fill. Pages built in the same area lie on top of each
// other, so the caller registers each with the landing controller for switching.
RectTransform& BuildPage(RectTransform& content, const std::string& name, const char* titleKey) {
    auto& page = content.Child(name).Anchored(Anchor::Stretch);
    auto& title = page.Child("lbTitle").Anchored(Anchor::TopStretch, {0, -20}).Height(110);
    FittedLabel(title, Font::LatinBold, 72, P::TEXT_DARK, SceneTexts::Get(titleKey), 40);
    return page;
}

// Builds the two shop tabs together with their sub-pages. One index links everything: the caption
// key, the node name, the place in `mainShopTabs` and the argument of callShopItem. A new entry
// must go at the same position in both arrays, and the loop's limit must follow.
void BuildShopTabs(RectTransform& page, LandingSceneController& landing) {
    auto& bar = page.Child("shopTabs").Anchored(Anchor::TopStretch, {0, -150}).Height(120);
    auto& layout = bar.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 24.0f);
    layout.expandChildren = true;
    const char* keys[] = {"shop_hearts", "shop_diamonds"};
    const char* names[] = {"shopTabHearts", "shopTabDiamonds"};
    for (int i = 0; i < 2; ++i) {
        auto& button = bar.Child(names[i]).Size(400, 120).With<Button>(Look{"ui_card", P::PANEL});
        auto& tab = button.gameObject().AddComponent<NewShopItemTab>();
        // The highlight is created before the caption, so the two are siblings with the caption
        // later in order.
        auto& on =
            button.Child("tabOnState").Anchored(Anchor::Stretch).With<Image>(Look{"ui_card", P::BLUE, false});
        tab._tabOnState = &on.gameObject();
        auto& caption = button.Child("lbMessage").Anchored(Anchor::Stretch).Margins(30, 0, 30, 0);
        tab.lbMessage = &FittedLabel(caption, Font::Latin, 48, P::TEXT_DARK, SceneTexts::Get(keys[i]), 32);
        // The sub-tab's own page: its title until the shop's offers are built.
        auto& subPage =
            page.Child(std::string(names[i]) + "Page").Anchored(Anchor::Stretch).Margins(0, 300, 0, 0);
        auto& subTitle = subPage.Child("lbTitle").Anchored(Anchor::TopStretch).Height(90);
        FittedLabel(subTitle, Font::Latin, 52, P::TEXT_MUTED, SceneTexts::Get(keys[i]), 32);
        tab._responsbileTab = &subPage.gameObject();
        const int index = i;
        // The index is captured by value, since the loop variable is gone by the time of a click.
        // The controller is captured by reference and has to live as long as the button; both
        // belong to the same screen.
        button.OnClick([&landing, index] { landing.callShopItem(index); });
        landing.mainShopTabs.push_back(&tab);
    }
    // Selects hearts at the start. It has to follow the loop, which registers the tabs this call
    // chooses from.
    landing.callShopItem(0);
}

// Creates the tab buttons and registers each under its id. The padding of 24 above and below
// leaves 180 - 48 = 132, the buttons' height.
void BuildTabBar(RectTransform& safe, LandingSceneController& landing, NewMainMenuController& menu) {
    auto& bar = safe.Child("tabBar").Anchored(Anchor::BottomStretch).Height(LandingScene::TAB_BAR_HEIGHT);
    menu.bottomBar = &bar.gameObject();
    bar.With<Image>(Look{"white", P::PANEL, false});
    auto& row = bar.Child("tabButtons").Anchored(Anchor::Stretch).Margins(24, 0, 24, 0);
    auto& layout = row.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 16.0f);
    layout.expandChildren = true;
    layout.padding = {0, 24, 0, 24};
    // Left to right: home, ranking, shop, settings; each button's id picks its page.
    struct Tab {
        int id;
        const char* name;
        const char* key;
    };
    // Array order sets the place on screen, while the id is what OnTabButton receives. An id is
    // not a page index: settings has id 2, yet Build stores its page at 3 and the shop's at 2.
    const Tab tabs[] = {{0, "tabHomeButton", "tab_home"},
                        {1, "tabRankingButton", "tab_ranking"},
                        {LandingSceneController::SHOP_TAB_BUTTON, "tabShopButton", "tab_shop"},
                        {2, "tabSettingsButton", "tab_settings"}};
    for (const auto& t : tabs) {
        auto& button = row.Child(t.name).Size(240, 132).With<Button>(Look{"ui_round", P::PANEL});
        auto& caption = button.Child("lbTab").Anchored(Anchor::Stretch).Margins(14, 0, 14, 0);
        auto& label = FittedLabel(caption, Font::LatinBold, 42, P::TEXT_MUTED, SceneTexts::Get(t.key), 26);
        // The open tab's bar: a short line under its caption.
        auto& underline = button.Child("bar").Anchored(Anchor::Bottom, {0, 14}).Size(64, 8);
        underline.With<Image>(Look{"ui_pill", P::WHITE, false});
        underline.gameObject().SetActive(false);
        auto& animation = button.gameObject().AddComponent<NewTopPanelButtonAnimation>();
        animation.id = t.id;
        animation.tabLbl = &label;
        // Copies the colour the caption was built with, so this has to come after the label is
        // created.
        animation.tempColor = label.color;
        animation.bar = &underline.gameObject();
        // Indexed by id, not by place in the row. An id must therefore be unique, non-negative and
        // within the controller's range.
        landing.tabAnimations[size_t(t.id)] = &animation;
        const int id = t.id;
        button.OnClick([&landing, id] { landing.OnTabButton(id); });
        landing.tabButtons[id] = &button.gameObject();
    }
}

// Does nothing when there is no manager. Callers that go on to use the popup must therefore check
// that one is really there.
void ShowPopup(const std::string& name) {
    if (auto* popups = PopupManager::Instance()) popups->ShowPopup(name);
}

// Where the home page hands over: the game screen, the popups, the advertisement service, the backend.
void ConnectHome(NewHomeSceneController& home) {
    // Copied once, when the page is connected.
    home.applicationVersion = home.world().Service<DeviceInfo>().appVersion;
    auto& nav = home.navigation;
    nav.openMainGame = [] { SceneManager::Instance().OpenScene(Scenes::MainGame, {}, false); };
    nav.showPopup = ShowPopup;
    // The popup has to be shown first, because its controller is then looked up on the current
    // popup. If there is no manager, no current popup or no such controller, the details are
    // dropped without an error.
    nav.showSongInfo = [](const SongDataModel& song, const std::string& trivia) {
        ShowPopup(std::string(ToString(PopupName::SongInfoPopUp)));
        if (auto* shown = PopupManager::Instance() ? PopupManager::Instance()->CurrentPopUp() : nullptr)
            if (auto* info = shown->GetComponentInChildren<SongInformationPopUpController>(true))
                info->SetUpDetails(song, trivia);
    };
    // Shows the popup and then replaces its message. An empty hint, or a popup without a node
    // named lbMessage, leaves the text as it is.
    nav.showLockedSong = [](const std::string& hint) {
        ShowPopup(std::string(ToString(PopupName::SongLockedPopup)));
        auto* shown = PopupManager::Instance() ? PopupManager::Instance()->CurrentPopUp() : nullptr;
        if (auto* message = shown ? shown->FindInChildren("lbMessage") : nullptr; message && !hint.empty())
            if (auto* label = message->GetComponent<Platform::Label>()) label->SetText(hint);
    };
    nav.openLevelRanking = [](const SongDataModel& song) {
        SceneManager::Instance().OpenPopup(Scenes::LevelRanking, song);
    };
    // The callback takes image before message, but the model takes message before image. All three
    // are strings, so the compiler would not notice a swap.
    nav.openAdsPopup = [](const std::string& image, const std::string& message, const std::string& url) {
        SceneManager::Instance().OpenPopup(Scenes::AdsPopup, AdsPopUpModel{message, image, url});
    };
    nav.playTrialAd = [](std::function<void(bool)> done) {
        IronSourceMediationHelper::Instance().ShowAdforLockedSong(std::move(done));
    };
    // The OK caption is translated each time a box opens, so it follows a language change, unlike
    // captions fixed during building.
    nav.showMessageBox = [](const std::string& message) {
        SceneManager::Instance().OpenPopup(
            Scenes::MessageBoxPopup,
            MessageBoxDataModel(message, Utils::LocalizationManager::GetTranslation(Utils::TextKeys::OK),
                                nullptr));
    };
    nav.showDailyReward = [](const std::string& offer) { DailyRewardPopUp::Show(offer); };
    // With a backend, both callbacks are handed over to it. Without one, `fail` runs at once,
    // before this call returns, so the caller must be ready for an immediate answer.
    nav.serverTime = [](std::function<void(double)> ok, std::function<void(const std::string&)> fail) {
        if (auto* backend = CloudBackend::Current())
            backend->GetServerTime(std::move(ok), std::move(fail));
        else
            fail("no cloud backend");
    };
}

// Settings popups go through the popup manager, while the language list is a scene that the scene
// manager opens as a popup.
void ConnectSettings(NewSettingSceneController& settings) {
    settings.navigation.showPopup = ShowPopup;
    settings.navigation.openLanguages = [] {
        SceneManager::Instance().OpenPopup(Scenes::ChooseLanguagePopUp);
    };
    settings.privacyUrl = LandingScene::PRIVACY_URL;
}

}  // namespace

// Builds the whole screen and returns its controller, which belongs to the root's object; the
// caller must not delete it.
LandingSceneController* LandingScene::Build(SceneBuild& build) {
    RectTransform& root = build.root;
    // Sits directly under the root, so it covers the whole screen, while the pages and bars stay
    // inside the safe area.
    root.Child("background").Anchored(Anchor::Stretch).With<Image>(Look{"white", P::BOARD_TOP, false});
    auto& safe = root.Child("safeArea").Anchored(Anchor::Stretch).With<SafeArea>();
    // Both controllers must exist before any page or bar, since the builders below take them by
    // reference.
    auto& landing = root.gameObject().AddComponent<LandingSceneController>();
    auto& menu = root.gameObject().AddComponent<NewMainMenuController>();

    // Keeps the pages clear of the bars: they start 160 + 20 = 180 from the top and end 180 + 20 =
    // 200 above the bottom.
    auto& content = safe.Child("content")
                        .Anchored(Anchor::Stretch)
                        .Margins(MARGIN, TOP_BAR_HEIGHT + 20, MARGIN, TAB_BAR_HEIGHT + 20);
    auto& homePage = BuildPage(content, "tabHome", "tab_home");
    // HomeScene leaves navigation unconnected, so its controller goes straight to ConnectHome.
    ConnectHome(HomeScene::Build(homePage, landing));
    landing.mainMenuTabs[0] = &homePage.gameObject();
    landing.mainMenuTabs[1] = &BuildPage(content, "tabRanking", "tab_ranking").gameObject();
    auto& shop = BuildPage(content, "tabShop", "tab_shop");
    BuildShopTabs(shop, landing);
    landing.mainMenuTabs[2] = &shop.gameObject();
    auto& settingsPage = BuildPage(content, "tabSettings", "tab_settings");
    ConnectSettings(SettingsScene::Build(settingsPage));
    landing.mainMenuTabs[3] = &settingsPage.gameObject();

    BuildTopBar(safe, landing, menu);
    BuildTabBar(safe, landing, menu);
    // Receives only the landing controller, so whatever it needs must already be registered there.
    // That is why it comes after the shop tabs.
    ShopScenes::BuildLandingPages(landing);
    return &landing;
}

}  // namespace Vantu::Keyfall
