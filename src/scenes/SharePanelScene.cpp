/*
 * Builds the share panel switched off under one root: a dim over the screen, the score card, a
 * sheet of share targets that slides up from below, and a toast. NewShareManager and NewScoreCard
 * sit on the root and are given pointers to the parts they drive, while the caller gets the main
 * ones back in SharePanelRefs. Two animators hold the visible state: the sheet's runs on activate
 * and deactivate triggers, the dim's follows the isCardOn value. Presses on the targets, the close
 * button and the dim all lead back into the manager.
 */
#include "scenes/SharePanelScene.h"

#include <functional>
#include <string>

#include "core/localization/TextKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "reporting/sharing/NewScoreCard.h"
#include "reporting/sharing/NewShareManager.h"
#include "scenes/FittedLabel.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"
#include "scenes/SharePanelSlide.h"

using namespace Platform;
using Vantu::Keyfall::NewScoreCard;
using Vantu::Keyfall::NewShareManager;
using Vantu::Keyfall::PopupFrame;
using Vantu::Keyfall::SceneTexts;
namespace Keys = Vantu::Utils::TextKeys;
namespace P = Platform::Palette;

namespace {

constexpr float kMargin = 40;
constexpr float kSheetButtonWidth = 300;
constexpr float kSheetButtonHeight = 150;
constexpr float kSheetButtonGap = 24;
constexpr float kSheetShownY = 0;
// The sheet's pivot is its bottom edge, so at this height its top edge lies 80 below the bottom of
// the panel, fully out of view.
constexpr float kSheetHiddenY = -(SharePanelScene::SHEET_HEIGHT + 80);
// CARD_ASPECT is width over height: a width of 800 with an aspect of 0.8 would give a height of
// 1000. The card keeps the manager's proportions when CARD_WIDTH changes.
constexpr float kCardHeight = SharePanelScene::CARD_WIDTH / NewShareManager::CARD_ASPECT;

Label& Text(RectTransform& box, const char* font, float size, Color color, const std::string& text,
            float minSize) {
    return Vantu::Keyfall::FittedLabel(box, font, size, color, text, minSize);
}

// A corner marker of the card: a point on its edge whose screen position gives the captured rectangle.
Transform& Marker(RectTransform& card, const char* name, Anchor anchor) {
    // With no size of its own, the marker lies exactly on the anchor point, and as a child of the
    // card it moves along with it.
    return card.Child(name).Anchored(anchor).Size(0, 0).gameObject().transform();
}

// The card: what is captured and sent, so it carries the game's name and stands on its own.
void BuildCard(RectTransform& panel, NewScoreCard& card, SharePanelRefs& refs) {
    auto& box = panel.Child("card")
                    .Anchored(Anchor::Center, {0, SharePanelScene::CARD_CENTRE_Y})
                    .Size(SharePanelScene::CARD_WIDTH, kCardHeight);
    box.With<Image>(Look{"ui_card", P::PANEL, true});
    refs.card = &box;
    card.card = &box.gameObject();
    // Three points are enough for the rectangle: the two bottom corners give its left, right and
    // lower edges, and the top one gives its height.
    card.cardStartPos = &Marker(box, "cardStartPos", Anchor::BottomLeft);
    card.cardEndPos = &Marker(box, "cardEndPos", Anchor::BottomRight);
    card.CardTopPos = &Marker(box, "CardTopPos", Anchor::Top);

    auto& brand = box.Child("title").Anchored(Anchor::TopStretch, {0, -40}).Height(56).Margins(60, 0, 60, 0);
    Text(brand, Font::LatinBold, 40, P::BLUE, "MUVRA", 30).alignment = TextAlignment::Left;
    auto& best = box.Child("newBest").Anchored(Anchor::TopRight, {-48, -36}).Size(250, 64);
    best.With<Image>(Look{"ui_pill", P::GOLD, false});
    Text(best.Child("lbNewBest").Anchored(Anchor::Stretch).Margins(16, 0, 16, 0), Font::LatinBold, 34,
         P::TEXT_DARK, SceneTexts::Get(Keys::LB_NEW_BEST), 22);
    card.newBestMarker = &best.gameObject();
    // The badge starts hidden and is reached through newBestMarker.
    best.gameObject().SetActive(false);

    // From the card's top the brand takes 40 to 96, the song 112 to 192 and the score 196 to 346,
    // so a taller box means moving the ones below it.
    auto& song =
        box.Child("songName").Anchored(Anchor::TopStretch, {0, -112}).Height(80).Margins(60, 0, 60, 0);
    card.songName = &Text(song, Font::LatinBold, 60, P::TEXT_DARK, "", 36);
    auto& score =
        box.Child("score").Anchored(Anchor::TopStretch, {0, -196}).Height(150).Margins(60, 0, 60, 0);
    card.scoreText = &Text(score, Font::LatinBold, 140, P::SCORE, "0", 80);

    // Stars and crowns side by side on a soft strip at the bottom.
    auto& strip =
        box.Child("record").Anchored(Anchor::BottomStretch, {0, 36}).Height(110).Margins(60, 0, 60, 0);
    strip.With<Image>(Look{"ui_pill", P::PANEL_SOFT, false});
    struct Tally {
        const char* icon;
        const char* iconName;
        const char* valueName;
        float x;
        // Points at the card's own label pointer, so the loop can fill in a different member for
        // each tally.
        Label** field;
    };
    const Tally tallies[] = {{"star_full", "starIcon", "stars", -180, &card.starsText},
                             {"crown_full", "crownIcon", "crowns", 170, &card.crownsText}};
    // Icon and number sit 50 to either side of x. For the stars at -180 the icon is centred at
    // -230 and spans -272 to -188, and the number is centred at -130 and spans -185 to -75, so
    // they do not touch.
    for (const auto& t : tallies) {
        strip.Child(t.iconName)
            .Anchored(Anchor::Center, {t.x - 50, 0})
            .Size(84, 84)
            .With<Image>(Look{t.icon, Color::white(), false});
        auto& value = strip.Child(t.valueName).Anchored(Anchor::Center, {t.x + 50, 0}).Size(110, 90);
        *t.field = &Text(value, Font::LatinBold, 72, P::TEXT_DARK, "0", 40);
        (*t.field)->alignment = TextAlignment::Left;
    }
}

RectTransform& SheetButton(RectTransform& grid, const char* name, const std::string& text,
                           std::function<void()> press) {
    auto& button = grid.Child(name).Size(kSheetButtonWidth, kSheetButtonHeight);
    button.With<Button>(PopupFrame::SecondaryButton());
    Text(button.Child("label").Anchored(Anchor::Stretch).Margins(20, 0, 20, 0), Font::LatinBold, 46,
         P::TEXT_DARK, text, 28);
    // A target starts out not interactable, as the sheet is built out of view. Its handler is
    // attached all the same, so switching interactable on is enough to make it work.
    button.Get<Button>().interactable = false;
    button.OnClick(std::move(press));
    return button;
}

void BuildSheet(RectTransform& panel, NewShareManager& manager) {
    // The animator and its slide stay with the panel; the sheet they move is put away once down.
    auto& holder = panel.Child("sharePanel").Anchored(Anchor::Stretch);
    // Both fields point at the holder, not at the sheet. Switching the holder off would take the
    // animator and the slide with it.
    manager.sharePanel = &holder.gameObject();
    manager.containerPanel = &holder.gameObject();
    auto& sheet = holder.Child("sheet")
                      .Anchored(Anchor::BottomStretch, {0, kSheetHiddenY})
                      .Pivot({0.5f, 0})
                      .Height(SharePanelScene::SHEET_HEIGHT);
    sheet.With<Image>(Look{"ui_panel", P::PANEL, true});
    sheet.gameObject().SetActive(false);
    auto& title = sheet.Child("lbTitle")
                      .Anchored(Anchor::TopStretch, {0, -44})
                      .Height(84)
                      .Margins(kMargin, 0, kMargin, 0);
    Text(title, Font::LatinBold, 60, P::TEXT_DARK, SceneTexts::Get(Keys::LB_SHARE_TITLE), 40);
    // The sheet's own way out (a touch on the dim does the same).
    auto& close = sheet.Child("btnCloseShare").Anchored(Anchor::TopRight, {-32, -36}).Size(96, 96);
    close.With<Button>(Look{"ui_circle", P::PANEL_SOFT, true});
    Text(close.Child("lbClose").Anchored(Anchor::Stretch), Font::LatinBold, 64, P::TEXT_MUTED, "\u00d7", 40);
    close.OnClick([m = &manager] {
        // The guard ignores a press that arrives once the panel already counts as hidden, which
        // could otherwise bring it back.
        if (!m->isPanelHidden) m->ActivateSharingPanel();
    });

    auto& animator = holder.gameObject().AddComponent<Animator>();
    // A full round goes Hidden, Showing, Shown, Hiding, Hidden; the two moving states pass on by
    // themselves after PANEL_MOVE_SECONDS. The "*" transitions start from any state, so a
    // deactivate in the middle of Showing turns to Hiding without waiting for Shown.
    animator.AddState("Hidden")
        .AddState("Showing", NewShareManager::PANEL_MOVE_SECONDS, "Shown")
        .AddState("Shown")
        .AddState("Hiding", NewShareManager::PANEL_MOVE_SECONDS, "Hidden")
        .AddTransition("*", "Showing", "activate")
        .AddTransition("*", "Hiding", "deactivate");
    manager.mediaPanelAnimator = &animator;
    auto& slide = holder.gameObject().AddComponent<SharePanelSlide>();
    slide.animator = &animator;
    slide.sheet = &sheet;
    // These are the heights the sheet was placed with, so the first slide starts from where the
    // sheet already is.
    slide.shownY = kSheetShownY;
    slide.hiddenY = kSheetHiddenY;

    // The size is exactly three columns by two rows: 3 × 300 + 2 × 24 = 948 wide and 2 × 150 + 24
    // = 324 high. The six targets fill it, so a seventh needs a third row here and room in
    // SHEET_HEIGHT. The title ends at 44 + 84 = 128, which leaves 32 above the grid.
    auto& grid =
        sheet.Child("targets")
            .Anchored(Anchor::Top, {0, -160})
            .Pivot({0.5f, 1})
            .Size(3 * kSheetButtonWidth + 2 * kSheetButtonGap, 2 * kSheetButtonHeight + kSheetButtonGap);
    auto& layout = grid.gameObject().AddComponent<GridLayout>();
    layout.columns = 3;
    layout.cellSize = {kSheetButtonWidth, kSheetButtonHeight};
    layout.spacing = {kSheetButtonGap, kSheetButtonGap};
    NewShareManager* m = &manager;
    // The handlers keep a copy of the pointer because they outlive this function. They read the
    // target from the manager at the press, so a value changed after the build is the one used.
    SheetButton(grid, "share_whatsapp", "WhatsApp", [m] { m->shareOnApp(m->whatsapp); });
    SheetButton(grid, "share_twitter", "Twitter", [m] { m->shareOnApp(m->twitter); });
    SheetButton(grid, "share_facebook", "Facebook", [m] { m->shareOnApp(m->facebook); });
    SheetButton(grid, "share_instagram", "Instagram", [m] { m->shareOnApp(m->insta); });
    SheetButton(grid, "share_sms", SceneTexts::Get(Keys::BTN_SHARE_MESSAGE), [m] { m->shareSMS(); });
    SheetButton(grid, "share_other", SceneTexts::Get(Keys::BTN_SHARE_OTHER), [m] { m->shareOther(); });
}

}  // namespace

SharePanelRefs SharePanelScene::Build(RectTransform& parent) {
    SharePanelRefs refs;
    auto& root = parent.Child("SharePanel").Anchored(Anchor::Stretch);
    // Everything the manager drives sits under one object, so the panel is shown as a whole.
    root.gameObject().SetActive(false);
    // Nothing in this build switches the root on again; the caller does that through this
    // reference.
    refs.root = &root;
    auto& manager = root.gameObject().AddComponent<NewShareManager>();
    refs.shareManager = &manager;
    refs.menuCamera = &UICanvas::UICamera(root.gameObject().world());
    manager.menuCamera = refs.menuCamera;

    // The dim takes the touches meant for the screen under it; a touch on it puts the panel away.
    auto& dim = root.Child("blurBg").Anchored(Anchor::Stretch);
    dim.With<Button>(Look{"white", P::DIM, true});
    // A pressed scale of 1 keeps the dim at full size under a finger; any shrinking would uncover
    // the screen at its edges.
    dim.Get<Button>().pressedScale = 1;
    dim.OnClick([m = &manager] {
        if (!m->isPanelHidden) m->ActivateSharingPanel();
    });
    dim.gameObject().SetActive(false);
    // The button's look is drawn by an Image on the same object, and that Image is what the
    // manager gets.
    manager.blurBg = &dim.Get<Image>();
    manager.blurBgGameObject = &dim.gameObject();
    auto& dimmer = dim.gameObject().AddComponent<Animator>();
    // These transitions have no trigger name, only a condition: isCardOn at 1 leads to On and at 0
    // back to Off.
    dimmer.AddState("Off").AddState("On").AddTransition("Off", "On", "", {"isCardOn", 1});
    dimmer.AddTransition("On", "Off", "", {"isCardOn", 0});
    manager.backGroundDimmer = &dimmer;

    auto& card = root.gameObject().AddComponent<NewScoreCard>();
    refs.scoreCard = &card;
    manager.scoreCard = &card;
    // Must run before the card is switched off, because it is what sets card.card. The
    // NewScoreCard component itself is on the root, so it is not switched off together with the
    // card object.
    BuildCard(root, card, refs);
    card.card->SetActive(false);

    BuildSheet(root, manager);

    // Its lower edge is 60 above the top of the raised sheet, so the message stays readable while
    // the sheet is up.
    auto& toast = root.Child("toastMessage").Anchored(Anchor::Bottom, {0, SHEET_HEIGHT + 60}).Size(760, 120);
    toast.With<Image>(Look{"ui_pill", P::TEXT_DARK, false});
    // Set before the label is made, since the label takes this text as its first one. The manager
    // holds both messages and the label, so it can swap them without looking up texts again.
    manager.notInstalledText = SceneTexts::Get(Keys::LB_APP_NOT_INSTALLED);
    manager.sharedText = SceneTexts::Get(Keys::LB_SHARED);
    manager.toastLabel = &Text(toast.Child("text").Anchored(Anchor::Stretch).Margins(40, 0, 40, 0),
                               Font::LatinBold, 44, P::WHITE, manager.notInstalledText, 28);
    toast.gameObject().SetActive(false);
    manager.toastMessage = &toast.gameObject();
    // The refs are plain pointers into the object tree and own nothing; they are good only while
    // the panel exists.
    return refs;
}
