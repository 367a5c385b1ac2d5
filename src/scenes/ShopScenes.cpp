/*
 * Builds the shop's interface in code and connects each part to the component that runs it. The
 * landing's shop page and the separate shop screen share the same builders: a hearts page and a
 * diamonds page, filled into whichever rectangle the caller hands over. The builders create the
 * cards, store pointers to the labels and objects that change later in the controller's or item's
 * fields, and attach the click handlers, so the controllers work on fields set here and do not
 * build anything themselves. A paid diamond pack leads from its card's button through
 * DiamondStore::Buy to ShowPurchaseThanks, which writes the amount into the popup made by
 * BuildPurchaseThanks.
 */
#include "scenes/ShopScenes.h"

#include <string>

#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedText.h"
#include "meta/ads/IronSourceMediationHelper.h"
#include "meta/landing/LandingSceneController.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/shop/DiamondStore.h"
#include "meta/shop/LivesExchangeItem.h"
#include "meta/shop/NewLivesExchangeItem.h"
#include "meta/shop/NewShopItemTab.h"
#include "meta/shop/NewShopSceneController.h"
#include "meta/shop/ShopItemTab.h"
#include "meta/shop/ShopSceneController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UICanvas.h"
#include "scenes/DailyRewardScene.h"
#include "scenes/FittedLabel.h"
#include "scenes/LeaderboardScene.h"
#include "scenes/PopupFrame.h"
#include "scenes/RatingScene.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
// Size of the heart and diamond pictures. The text columns of the cards are computed from it, so
// changing it moves the texts as well.
constexpr float kIcon = 104;
// Also reserved on the right of each card's texts as kBuyWidth + 60, which is 330: the button's
// inset of 28, its width of 270 and a gap of 32.
constexpr float kBuyWidth = 270;
constexpr float kBuyHeight = 116;
constexpr float kTabHeight = 120;
constexpr float kHeaderHeight = 150;

// Centres by default, so the texts that line up in a card's left column have to pass
// TextAlignment::Left.
Label& TextIn(RectTransform& box, const char* font, float size, Color color, const std::string& text,
              float minSize, TextAlignment alignment = TextAlignment::Center) {
    return FittedLabel(box, font, size, color, text, minSize, alignment);
}

// The right-hand pill of a card: a look and a caption on a filled button.
RectTransform& PriceButton(RectTransform& card, const char* name, const char* icon, Color fill,
                           Label** caption, const std::string& text, const char* captionName = "lbPrice") {
    // Creates the button, an optional icon and the caption, and returns the button so that the
    // caller can attach the click. A caller that changes the text later passes `caption` to
    // receive the label; with null the text given here stays as built.
    auto& buy = card.Child(name).Anchored(Anchor::Right, {-28, 0}).Size(kBuyWidth, kBuyHeight);
    buy.With<Button>(Look{"ui_pill", fill, true});
    // Without an icon the caption starts 28 from the edge. With one it starts at 96, because the
    // icon covers 26 to 90 and a gap of 6 follows.
    float textLeft = 28;
    if (icon) {
        buy.Child("icon")
            .Anchored(Anchor::Left, {26, 0})
            .Size(64, 64)
            .With<Image>(Look{icon, Color::white(), false});
        textLeft = 96;
    }
    auto& label = buy.Child(captionName).Anchored(Anchor::Stretch).Margins(textLeft, 0, 24, 0);
    auto& text_ = TextIn(label, Font::LatinBold, 50, P::WHITE, text, 30);
    if (caption) *caption = &text_;
    return buy;
}

// One hearts offer: the heart, the amount (or the bonus block: old amount, new amount, bonus caption)
// and the price button.
template <class Item>
Item& BuildOffer(RectTransform& list, int index) {
    // Item has to offer NewLivesExchangeItem's fields and be usable as one, since the buy button
    // is bound to NewLivesExchangeItem::BuyEnergySupply for either item type.
    auto& card = list.Child("offer" + std::to_string(index)).Height(ShopScenes::OFFER_HEIGHT);
    // The card is switched off before its item component is added and its fields are filled.
    // Nothing in the builders switches it on again, so an offer stays hidden until its item or
    // controller shows it.
    card.Active(false);
    card.With<Image>(Look{"ui_card", P::PANEL, false});
    auto& item = card.gameObject().AddComponent<Item>();
    // The circle is 128 wide at 28 and the heart 104 wide at 40, so both have their middle at 92.
    // The heart's offset has to stay half the size difference (12) beyond the circle's.
    card.Child("heartBack")
        .Anchored(Anchor::Left, {28, 0})
        .Size(kIcon + 24, kIcon + 24)
        .With<Image>(Look{"ui_circle", P::HEART.WithAlpha(0.14f), false});
    card.Child("heart")
        .Anchored(Anchor::Left, {40, 0})
        .Size(kIcon, kIcon)
        .With<Image>(Look{"heart", Color::white(), false});

    // Left edge of the texts: 28 inset, 128 for the circle and 28 of gap give 184.
    const float textLeft = 28 + kIcon + 24 + 28;
    // In a card 176 high the amount takes the height from 20 to 112 and the caption below it from
    // 104 to 158; the margins run left, top, right, bottom.
    auto& amount =
        card.Child("lblEnergySupply").Anchored(Anchor::Stretch).Margins(textLeft, 20, kBuyWidth + 60, 64);
    item.lblEnergySupply = &TextIn(amount, Font::LatinBold, 72, P::TEXT_DARK, "0", 40, TextAlignment::Left);
    auto& caption =
        card.Child("lbHearts").Anchored(Anchor::Stretch).Margins(textLeft, 104, kBuyWidth + 60, 18);
    TextIn(caption, Font::Latin, 36, P::TEXT_MUTED, SceneTexts::Get("shop_hearts"), 26, TextAlignment::Left);

    // The bonus block lies over the same column as the plain amount and its caption. It is
    // therefore switched off once built, and whoever shows it has to deal with the plain amount
    // under it.
    auto& bonus =
        card.Child("bonusField").Anchored(Anchor::Stretch).Margins(textLeft, 14, kBuyWidth + 60, 14);
    bonus.Bind(item.bonusField);
    auto& old = bonus.Child("lblOldPrice").Anchored(Anchor::TopLeft, {0, -10}).Size(96, 60);
    item.lblOldPrice = &TextIn(old, Font::Latin, 44, P::SLATE, "0", 28);
    // A line through the old amount: the offer now gives more.
    old.Child("strike").Anchored(Anchor::Center).Size(64, 4).With<Image>(Look{"white", P::SLATE, false});
    // The new amount starts at 120, clear of the old amount's box, which is 96 wide.
    auto& fresh = bonus.Child("currentPriePrice").Anchored(Anchor::TopLeft, {120, 0}).Size(200, 80);
    item.currentPriePrice = &TextIn(fresh, Font::LatinBold, 72, P::HEART, "0", 40, TextAlignment::Left);
    auto& tag = bonus.Child("bonusTag").Anchored(Anchor::BottomLeft, {0, 4}).Size(250, 54);
    tag.With<Image>(Look{"ui_pill", P::GOLD, false});
    auto& tagText = tag.Child("bonuslebel").Anchored(Anchor::Stretch).Margins(14, 0, 14, 0);
    item.bonuslebel = &TextIn(tagText, Font::LatinBold, 34, P::TEXT_DARK, "", 22);
    bonus.Active(false);

    // "x0" is only a starting text; the item keeps the label in lblRubyPrice to write the real
    // price. The click goes to the item on this same card, so each card buys its own offer.
    PriceButton(card, "btnBuy", "diamond", P::START_BOTTOM, &item.lblRubyPrice, "x0", "lblRubyPrice")
        .OnClick(&item, &NewLivesExchangeItem::BuyEnergySupply);
    return item;
}

// Makes a column that fills the parent below `top`. Rows are packed from the upper end with
// OFFER_GAP between them and stretched to the full width, which is why the cards added to it set
// only a height.
RectTransform& VerticalList(RectTransform& parent, const char* name, float top) {
    auto& list = parent.Child(name).Anchored(Anchor::Stretch).Margins(0, top, 0, 0);
    auto& layout =
        list.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, ShopScenes::OFFER_GAP);
    layout.alignment = LayoutGroup::Alignment::Start;
    layout.stretchAcross = true;
    return list;
}

// The free-diamonds card and the packs the store sells.
void BuildDiamondsPage(RectTransform& page, ShopPage& shop, bool screen) {
    // `screen` affects nothing but the text of the reward label, "x5" on the shop screen and "5"
    // on the landing page; layout, packs and handlers are the same for both.
    auto& list = VerticalList(page, "diamondList", 0);
    auto& video = list.Child("freeDiamonds").Height(ShopScenes::OFFER_HEIGHT + 40);
    video.With<Image>(Look{"ui_card", P::START_TOP.WithAlpha(0.18f), false});
    video.Child("gemBack")
        .Anchored(Anchor::Left, {28, 0})
        .Size(kIcon + 24, kIcon + 24)
        .With<Image>(Look{"ui_circle", P::WHITE, false});
    video.Child("gem")
        .Anchored(Anchor::Left, {40, 0})
        .Size(kIcon, kIcon)
        .With<Image>(Look{"diamond", Color::white(), false});
    const float textLeft = 28 + kIcon + 24 + 28;
    auto& title =
        video.Child("lbFreeDiamonds").Anchored(Anchor::Stretch).Margins(textLeft, 26, kBuyWidth + 60, 110);
    TextIn(title, Font::LatinBold, 50, P::TEXT_DARK, SceneTexts::Get("shop_free_diamonds_title"), 30,
           TextAlignment::Left);
    auto& reward =
        video.Child("lblDiamondReward").Anchored(Anchor::Stretch).Margins(textLeft, 88, kBuyWidth + 60, 60);
    // The label is kept in the shop's field so that the controller can replace this first text.
    shop.lblDiamondReward =
        &TextIn(reward, Font::LatinBold, 46, P::GEM_DEEP, screen ? "x5" : "5", 28, TextAlignment::Left);
    auto& limit = video.Child("lbLimit").Anchored(Anchor::Stretch).Margins(textLeft, 146, kBuyWidth + 60, 18);
    TextIn(limit, Font::Latin, 32, P::TEXT_MUTED, SceneTexts::Get("shop_free_video_limit"), 22,
           TextAlignment::Left);
    auto& watch = PriceButton(video, "watchAdButton", nullptr, P::GOLD_DEEP, nullptr,
                              SceneTexts::Get("shop_free_video"));
    watch.Bind(shop.watchAdButton);
    // Captures the shop by reference, so the controller has to live at least as long as this
    // button can be pressed.
    watch.OnClick([&shop] { shop.ShowVideoAds(); });
    // Gives the shop the ad call as a function. The callback is moved on to the mediation helper,
    // which reports the outcome through its bool straight to whoever asked for the video.
    shop.showFreeDiamondVideo = [](std::function<void(bool)> done) {
        IronSourceMediationHelper::Instance().ShowGetFreeDiamondsRewardedAD(std::move(done));
    };

    auto& packsTitle = list.Child("lbPacks").Height(90);
    TextIn(packsTitle, Font::LatinBold, 46, P::TEXT_MUTED, SceneTexts::Get("shop_diamond_packs"), 30,
           TextAlignment::Left);
    int i = 0;
    // One card for each pack in the store's order, named pack0, pack1 and so on. With no packs the
    // heading above stays and no cards follow.
    for (const auto& pack : DiamondStore::Packs()) {
        auto& card = list.Child("pack" + std::to_string(i++)).Height(ShopScenes::OFFER_HEIGHT);
        card.With<Image>(Look{"ui_card", P::PANEL, false});
        card.Child("gem")
            .Anchored(Anchor::Left, {40, 0})
            .Size(kIcon, kIcon)
            .With<Image>(Look{"diamond", Color::white(), false});
        auto& amount =
            card.Child("lbPackDiamonds").Anchored(Anchor::Stretch).Margins(textLeft, 0, kBuyWidth + 60, 0);
        TextIn(amount, Font::LatinBold, 66, P::TEXT_DARK, std::to_string(pack.diamonds), 36,
               TextAlignment::Left);
        // The click comes long after the loop has ended, so the handler takes its own copy of the
        // pack instead of the loop's reference.
        const DiamondPack bought = pack;
        World* world = &card.gameObject().world();
        PriceButton(card, "btnBuyPack", nullptr, P::START_BOTTOM, nullptr, pack.price)
            .OnClick([bought, world] {
                // The purchase may be answered when this page is no longer there. The inner
                // callback therefore holds only the copied pack and no pointer to the card or the
                // shop.
                DiamondStore::Buy(
                    bought,
                    [bought](bool paid) {
                        // A purchase that was not paid changes nothing on the page; only a paid
                        // one opens the thanks, with the number of diamonds of the pack that was
                        // pressed.
                        if (paid) ShopScenes::ShowPurchaseThanks(bought.diamonds);
                    },
                    world);
            });
    }
}

// The item type is the only difference between the two users: the landing page builds with
// NewLivesExchangeItem, the shop screen with LivesExchangeItem.
template <class Item>
void BuildHeartsPage(RectTransform& page, ShopPage& shop) {
    auto& list = VerticalList(page, "offerList", 0);
    // The cards are added in order, so in a list that starts empty the entry at index 2 is the
    // card named offer2. Code that matches offers to cards by position depends on this order.
    for (int i = 0; i < 4; ++i) shop.listLivesExchangeItem.push_back(&BuildOffer<Item>(list, i));
    // How hearts come back by themselves, under the offers.
    auto& info = list.Child("rechargeInfo").Height(ShopScenes::OFFER_HEIGHT + 60);
    info.With<Image>(Look{"ui_card", P::HEART.WithAlpha(0.10f), false});
    info.Child("clock")
        .Anchored(Anchor::Left, {40, 0})
        .Size(kIcon, kIcon)
        .With<Image>(Look{"heart", Color::white(), false});
    // kIcon + 80 is 184, the same left edge as the offers' texts above, although this card has no
    // circle behind its heart.
    auto& text = info.Child("lbRechargeInfo").Anchored(Anchor::Stretch).Margins(kIcon + 80, 20, 40, 20);
    // Left empty for the controller to fill. Wrapping is turned on because the explanation may
    // need more than one line.
    shop.lbRechargeInfo = &TextIn(text, Font::Latin, 42, P::TEXT_DARK, "", 28, TextAlignment::Left);
    shop.lbRechargeInfo->wrap = true;
}

// The shop's two sub-tab buttons and their pages, for the shop screen.
void BuildScreenTabs(RectTransform& content, ShopSceneController& shop) {
    // Builds each tab together with its page. Index 0 is hearts and index 1 diamonds in both name
    // arrays, in shopTabs and in the choice of page builder, so a change of order has to be made
    // in all of them.
    auto& bar = content.Child("shopTabs").Anchored(Anchor::TopStretch).Height(kTabHeight);
    auto& layout = bar.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 24.0f);
    layout.expandChildren = true;
    const char* keys[] = {"shop_hearts", "shop_diamonds"};
    const char* names[] = {"shopTabHearts", "shopTabDiamonds"};
    for (int i = 0; i < 2; ++i) {
        auto& button = bar.Child(names[i]).Size(400, kTabHeight).With<Button>(Look{"ui_card", P::PANEL});
        auto& tab = button.gameObject().AddComponent<ShopItemTab>();
        // The screen's tabs fade their caption rather than recolour it: dark on both looks.
        auto& on = button.Child("tabOnState")
                       .Anchored(Anchor::Stretch)
                       .With<Image>(Look{"ui_card", P::GEM_LIGHT, false});
        tab._tabOnState = &on.gameObject();
        auto& caption = button.Child("lbMessage").Anchored(Anchor::Stretch).Margins(30, 0, 30, 0);
        tab.lbMessage = &TextIn(caption, Font::LatinBold, 48, P::TEXT_DARK, SceneTexts::Get(keys[i]), 32);
        // Both pages fill the same area, starting 160 down: the tab bar's 120 and a gap of 40.
        auto& page = content.Child(std::string(names[i]) + "Page")
                         .Anchored(Anchor::Stretch)
                         .Margins(0, kTabHeight + 40, 0, 0);
        // The tab holds the page it stands for, so ClickOnTab can reach it without searching by
        // name.
        tab._responsbileTab = &page.gameObject();
        button.OnClick(&tab, &ShopItemTab::ClickOnTab);
        shop.shopTabs.push_back(&tab);
        if (i == 0)
            BuildHeartsPage<LivesExchangeItem>(page, shop);
        else
            BuildDiamondsPage(page, shop, true);
    }
}
}  // namespace

// Builds the template with an empty message, because the number of diamonds is known only when a
// purchase succeeds; ShowPurchaseThanks writes it then.
GameObject& ShopScenes::BuildPurchaseThanks(RectTransform& parent) {
    constexpr float kHeight = 680;
    auto& root = parent.Child(PURCHASE_THANKS_POPUP).Anchored(Anchor::Stretch).With<UICanvas>();
    PopupFrame::Dim(root);
    RectTransform& panel = *PopupFrame::Panel(root, kHeight).panel;
    PopupFrame::Badge(panel, "diamond", P::GEM_DEEP);
    PopupFrame::Title(panel, SceneTexts::Get("pu_purchase_thanks_title"), true);
    PopupFrame::MessageUnderBadgedTitle(panel, "", kHeight);
    auto& row = PopupFrame::ButtonRow(panel);
    // The extra 140 on both sides narrows the row, which holds a single button.
    row.Margins(PopupFrame::MARGIN + 140, 0, PopupFrame::MARGIN + 140, 0);
    // The manager is looked up at the press rather than captured at build time, and a press
    // without a manager does nothing.
    PopupFrame::AddButton(row, "okButton", SceneTexts::Get("btn_ok"), true).OnClick([] {
        if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
    });
    return root.gameObject();
}

// Opens the popup first and then looks for its label, since the text has to go into the popup that
// is on display. Each missing link ends the call quietly: without a manager nothing opens, and
// without a label the popup stays up with its message unchanged.
void ShopScenes::ShowPurchaseThanks(int diamonds) {
    auto* popups = PopupManager::Instance();
    if (!popups) return;
    popups->ShowPopup(PURCHASE_THANKS_POPUP);
    // The popup just opened is taken to be the last on the stack, so no other popup may be opened
    // between ShowPopup and this line.
    auto* shown = popups->popUpStack.empty() ? nullptr : popups->popUpStack.back();
    auto* message = shown ? shown->FindInChildren("lbMessage") : nullptr;
    auto* label = message ? message->GetComponent<Label>() : nullptr;
    if (!label) return;
    const std::string format = Utils::LocalizationManager::GetTranslation(THANKS_MESSAGE_KEY);
    // There are two fallbacks. For 50 diamonds and no translation the message is just "50"; if the
    // translation cannot be formatted, it is shown as it is, without the number filled in.
    label->SetText(format.empty()
                       ? std::to_string(diamonds)
                       : Utils::LocalizedText::Format(format, {std::to_string(diamonds)}).value_or(format));
}

// Needs the landing's main tabs and shop sub-tabs to be in place already. The shop part is skipped
// when its page or one of the two sub-tabs is missing, and the ranking page is built regardless.
void ShopScenes::BuildLandingPages(LandingSceneController& landing) {
    auto* shopPage = landing.mainMenuTabs[LandingSceneController::SHOP_TAB];
    if (shopPage && landing.mainShopTabs.size() >= 2) {
        // Filled while switched off, and left off: the page's controller sets itself up (and reports
        // the shop opened) when the landing screen opens the page, not while the screen is being built.
        shopPage->SetActive(false);
        auto& shop = shopPage->AddComponent<NewShopSceneController>();
        // The controller works with the landing's own sub-tabs, so no new tab buttons are made
        // here, unlike on the shop screen.
        shop.shopTabs.assign(landing.mainShopTabs.begin(), landing.mainShopTabs.end());
        for (int i = 0; i < 2; ++i) {
            // A sub-tab without a page or a rectangle is passed over, and the other one is still
            // filled.
            auto* subPage = landing.mainShopTabs[i]->_responsbileTab;
            auto* rect = subPage ? subPage->GetComponent<RectTransform>() : nullptr;
            if (!rect) continue;
            // The sub-tab's title was only a placeholder: the tab itself names the page.
            for (auto& child : subPage->children())
                if (child->name() == "lbTitle") child->SetActive(false);
            if (i == 0)
                BuildHeartsPage<NewLivesExchangeItem>(*rect, shop);
            else
                BuildDiamondsPage(*rect, shop, false);
        }
    }
    if (auto* ranking = landing.mainMenuTabs[1])
        if (auto* rect = ranking->GetComponent<RectTransform>()) LeaderboardScene::BuildPage(*rect);
}

// Puts the background on the full root and everything else inside the safe area, and returns the
// controller that the scene runs with.
SceneController* ShopScenes::BuildShopScreen(SceneBuild& build) {
    RectTransform& root = build.root;
    root.Child("background").Anchored(Anchor::Stretch).With<Image>(Look{"white", P::BOARD_TOP, true});
    auto& safe = root.Child("safeArea").Anchored(Anchor::Stretch).With<SafeArea>();
    // Switched off before the controller is added and on again at the end, so the controller does
    // not become active while its labels and tabs are still unset.
    root.gameObject().SetActive(false);
    auto& shop = root.gameObject().AddComponent<ShopSceneController>();

    auto& header = safe.Child("header").Anchored(Anchor::TopStretch).Height(kHeaderHeight);
    auto& title = header.Child("lbTitle").Anchored(Anchor::Stretch).Margins(420, 0, 420, 0);
    TextIn(title, Font::LatinBold, 72, P::TEXT_DARK, SceneTexts::Get("tab_shop"), 40);
    // The player's hearts and diamonds on the left, as on the landing's top bar.
    const char* icons[] = {"heart", "diamond"};
    const char* labels[] = {"lbLife", "lbDiamond"};
    // Pointers to the controller's fields let one loop build both pills and store each label in
    // the right place; the three arrays have to keep the same order.
    Label** fields[] = {&shop.lbLife, &shop.lbDiamond};
    for (int i = 0; i < 2; ++i) {
        // The pills start at 40 and 230 and are 176 wide, so the second ends at 406, just short of
        // the title's left margin of 420. A wider or third pill would run into the title.
        auto& pill =
            header.Child(std::string(labels[i]) + "Pill").Anchored(Anchor::Left, {40.0f + i * 190.0f, 0});
        pill.Size(176, 84).With<Image>(Look{"ui_card", P::PANEL, false});
        pill.Child("icon")
            .Anchored(Anchor::Left, {12, 0})
            .Size(56, 56)
            .With<Image>(Look{icons[i], Color::white(), false});
        auto& value = pill.Child(labels[i]).Anchored(Anchor::Stretch).Margins(76, 0, 12, 0);
        *fields[i] = &TextIn(value, Font::LatinBold, 40, P::TEXT_DARK, "0", 24, TextAlignment::Left);
    }
    auto& close = header.Child("btnClose").Anchored(Anchor::Right, {-40, 0}).Size(104, 104);
    close.With<Button>(Look{"ui_circle", P::PANEL, true}).OnClick(&shop, &ShopSceneController::CloseScene);
    TextIn(close.Child("lbClose").Anchored(Anchor::Stretch), Font::LatinBold, 64, P::TEXT_MUTED, "\u00d7",
           40);

    // The content starts 160 down: the header's 150 and a gap of 10.
    auto& content = safe.Child("content").Anchored(Anchor::Stretch).Margins(40, kHeaderHeight + 10, 40, 40);
    BuildScreenTabs(content, shop);
    // Has to stay after BuildScreenTabs, when every field the controller was given here is filled.
    root.gameObject().SetActive(true);
    return &shop;
}

}  // namespace Vantu::Keyfall
