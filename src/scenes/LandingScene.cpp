#include "scenes/LandingScene.h"

#include <string>

#include "meta/landing/LandingSceneController.h"
#include "meta/shop/NewShopItemTab.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "scenes/SceneTexts.h"
#include "scenes/ShopScenes.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kPillHeight = 104;
constexpr float kPillWidth = 230;
constexpr float kIcon = 72;

Label& FittedLabel(RectTransform& box, const char* font, float size, Color color, const std::string& text,
                   float minSize) {
    box.With<Label>(font, size, color, text);
    auto& label = box.Get<Label>();
    label.minFontSize = minSize;
    label.raycastTarget = false;
    return label;
}

// A counter of the top bar: a pill with an icon and a number; hearts and diamonds are buttons.
RectTransform& BuildPill(RectTransform& bar, const std::string& name, const char* icon, Color tint,
                         const char* labelName, Label*& value, bool button) {
    auto& pill = bar.Child(name).Size(kPillWidth, kPillHeight);
    if (button)
        pill.With<Button>(Look{"ui_card", P::PANEL});
    else
        pill.With<Image>(Look{"ui_card", P::PANEL});
    pill.Child("icon")
        .Anchored(Anchor::Left, {18, 0})
        .Size(kIcon, kIcon)
        .With<Image>(Look{icon, tint, false});
    auto& number = pill.Child(labelName).Anchored(Anchor::Stretch).Margins(kIcon + 30, 0, 24, 0);
    FittedLabel(number, Font::LatinBold, 50, P::TEXT_DARK, "0", 30).alignment = TextAlignment::Left;
    number.Bind(value);
    return pill;
}

void BuildTopBar(RectTransform& safe, LandingSceneController& landing) {
    auto& bar = safe.Child("topBar").Anchored(Anchor::TopStretch).Height(LandingScene::TOP_BAR_HEIGHT);
    auto& row = bar.Child("counters")
                    .Anchored(Anchor::Stretch)
                    .Margins(LandingScene::MARGIN, 0, LandingScene::MARGIN, 0);
    auto& layout = row.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 18.0f);
    layout.expandChildren = true;
    layout.padding = {0, 28, 0, 28};
    BuildPill(row, "heartButton", "heart", P::HEART, "lbLife", landing.lbLife, true)
        .OnClick(&landing, &LandingSceneController::OnTopBarHeartButtonClicked);
    BuildPill(row, "diamondButton", "diamond", P::GEM_DEEP, "lbDiamond", landing.lbDiamond, true)
        .OnClick(&landing, &LandingSceneController::OnTopBarDiskButtonClicked);
    BuildPill(row, "starPill", "star_full", P::GOLD, "lbStar", landing.lbStar, false);
    BuildPill(row, "crownPill", "crown_full", P::CROWN, "lbCrown", landing.lbCrown, false);
}

RectTransform& BuildPage(RectTransform& content, const std::string& name, const char* titleKey) {
    auto& page = content.Child(name).Anchored(Anchor::Stretch);
    auto& title = page.Child("lbTitle").Anchored(Anchor::TopStretch, {0, -20}).Height(110);
    FittedLabel(title, Font::LatinBold, 72, P::TEXT_DARK, SceneTexts::Get(titleKey), 40);
    return page;
}

void BuildShopTabs(RectTransform& page, LandingSceneController& landing) {
    auto& bar = page.Child("shopTabs").Anchored(Anchor::TopStretch, {0, -150}).Height(120);
    auto& layout = bar.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 24.0f);
    layout.expandChildren = true;
    const char* keys[] = {"shop_hearts", "shop_diamonds"};
    const char* names[] = {"shopTabHearts", "shopTabDiamonds"};
    for (int i = 0; i < 2; ++i) {
        auto& button = bar.Child(names[i]).Size(400, 120).With<Button>(Look{"ui_card", P::PANEL});
        auto& tab = button.gameObject().AddComponent<NewShopItemTab>();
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
        button.OnClick([&landing, index] { landing.callShopItem(index); });
        landing.mainShopTabs.push_back(&tab);
    }
    landing.callShopItem(0);
}

void BuildTabBar(RectTransform& safe, LandingSceneController& landing) {
    auto& bar = safe.Child("tabBar").Anchored(Anchor::BottomStretch).Height(LandingScene::TAB_BAR_HEIGHT);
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
    const Tab tabs[] = {{0, "tabHomeButton", "tab_home"},
                        {1, "tabRankingButton", "tab_ranking"},
                        {LandingSceneController::SHOP_TAB_BUTTON, "tabShopButton", "tab_shop"},
                        {2, "tabSettingsButton", "tab_settings"}};
    for (const auto& t : tabs) {
        auto& button = row.Child(t.name).Size(240, 132).With<Button>(Look{"ui_round", P::PANEL});
        auto& caption = button.Child("lbTab").Anchored(Anchor::Stretch).Margins(14, 0, 14, 0);
        FittedLabel(caption, Font::LatinBold, 42, P::TEXT_MUTED, SceneTexts::Get(t.key), 26);
        const int id = t.id;
        button.OnClick([&landing, id] { landing.OnTabButton(id); });
        landing.tabButtons[id] = &button.gameObject();
    }
}

}  // namespace

LandingSceneController* LandingScene::Build(SceneBuild& build) {
    RectTransform& root = build.root;
    root.Child("background").Anchored(Anchor::Stretch).With<Image>(Look{"white", P::BOARD_TOP, false});
    auto& safe = root.Child("safeArea").Anchored(Anchor::Stretch).With<SafeArea>();
    auto& landing = root.gameObject().AddComponent<LandingSceneController>();

    auto& content = safe.Child("content")
                        .Anchored(Anchor::Stretch)
                        .Margins(MARGIN, TOP_BAR_HEIGHT + 20, MARGIN, TAB_BAR_HEIGHT + 20);
    landing.mainMenuTabs[0] = &BuildPage(content, "tabHome", "tab_home").gameObject();
    landing.mainMenuTabs[1] = &BuildPage(content, "tabRanking", "tab_ranking").gameObject();
    auto& shop = BuildPage(content, "tabShop", "tab_shop");
    BuildShopTabs(shop, landing);
    landing.mainMenuTabs[2] = &shop.gameObject();
    landing.mainMenuTabs[3] = &BuildPage(content, "tabSettings", "tab_settings").gameObject();

    BuildTopBar(safe, landing);
    BuildTabBar(safe, landing);
    ShopScenes::BuildLandingPages(landing);
    return &landing;
}

}  // namespace Vantu::Keyfall
