/*
 * Builds popups as trees of UI nodes: each builder makes a dimmed canvas stretched over its
 * parent, lays a PopupFrame panel on it and fills the panel from top to bottom. A popup whose
 * content changes gets its controller on the root first, and the builder then stores pointers to
 * labels, images and objects in that controller as it creates them. Captions are fetched from
 * SceneTexts once, at build time. Buttons call the controller, or ClosePopup where the popup has
 * none. The returned object is the root, named after the popup, with the controller reachable on
 * it.
 */
#include "scenes/HomeScenes.h"

#include <string>

#include "core/game/GameConsts.h"
#include "core/localization/TextKeys.h"
#include "meta/home/NewSongItemView.h"
#include "meta/home/SongInformationPopUpController.h"
#include "meta/home/UnlockSongPopupController.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/PopupName.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/navigation/SceneManager.h"
#include "meta/settings/OffsetCalibrationController.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"
#include "scenes/SongItemScene.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;
namespace Keys = Utils::TextKeys;
using Scenes = ProjectConstants::Scenes;

namespace {

// Takes no name, so the manager decides which popup closes. Without a manager the click does
// nothing.
void ClosePopup() {
    if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
}

// The root node carries the popup's own name. The backdrop is set up here, before the caller adds
// its panel to the same root.
RectTransform& PopupRoot(RectTransform& parent, const std::string& name) {
    auto& root = parent.Child(name).Anchored(Anchor::Stretch).With<UICanvas>();
    PopupFrame::Dim(root);
    return root;
}

// Places one text line `top` units below the panel's upper edge; y grows upwards, so 500 becomes
// an offset of -500. Text may shrink to 60% of its size, e.g. 40 down to 24, before it no longer
// fits. It starts empty and left-aligned; callers that want it centred change the returned label.
Label& Line(RectTransform& panel, const std::string& name, float top, float height, float size, Color color,
            const char* font = Font::Latin) {
    auto& box = panel.Child(name).Anchored(Anchor::TopStretch, {0, -top}).Height(height);
    box.Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0);
    box.With<Label>(font, size, color, "");
    auto& label = box.Get<Label>();
    label.alignment = TextAlignment::Left;
    label.minFontSize = size * 0.6f;
    label.raycastTarget = false;
    return label;
}

}  // namespace

GameObject& HomeScenes::BuildSongInfoPopup(RectTransform& parent) {
    constexpr float kHeight = 1180;
    constexpr float kRecordHeight = 130;
    constexpr float kCreditHeight = 50;
    auto& root = PopupRoot(parent, std::string(ToString(PopupName::SongInfoPopUp)));
    // Added before the panel is built, because the steps below write the addresses of their nodes
    // straight into its fields.
    auto& info = root.gameObject().AddComponent<SongInformationPopUpController>();
    PopupPanel p = PopupFrame::Panel(root, kHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Title(panel, SceneTexts::Get(Keys::PU_SONG_INFO_TITLE));
    auto& poster = panel.Child("imgPoster").Anchored(Anchor::Top, {0, -170}).Size(300, 300);
    poster.With<Image>(Look{"ui_card", P::BOARD_BOTTOM, false}).Bind(info.imgPoster);
    // Running distance from the panel's top. The poster ends at 170 + 300 = 470, so the song name
    // starts 30 below it.
    float top = 500;
    info.lbSongName = &Line(panel, "lbSongName", top, 70, 54, P::TEXT_DARK, Font::LatinBold);
    info.lbSongName->alignment = TextAlignment::Center;
    // The `+=` inside the call moves the running position as well: the author sits at 572, and the
    // next step of 76 puts the record strip at 648.
    info.lbAuthor = &Line(panel, "lbAuthor", top += 72, 50, 40, P::TEXT_MUTED);
    info.lbAuthor->alignment = TextAlignment::Center;
    top += 76;
    // The player's record on the song: best score, stars and crowns on one soft strip.
    auto& record = panel.Child("record").Anchored(Anchor::TopStretch, {0, -top}).Height(kRecordHeight);
    record.Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0);
    record.With<Image>(Look{"ui_card", P::PANEL_SOFT, false});
    // Adds one figure to the strip. The pivot on the left edge makes `x` the item's left side.
    // With an icon the number starts at 84, which is the 72 wide icon plus a gap of 12; with a
    // null icon it starts at 0. The returned label stays owned by its node.
    auto recordItem = [&](const char* name, const char* icon, float x, float width) -> Label& {
        auto& item = record.Child(name).Anchored(Anchor::Left, {x, 0}).Pivot({0, 0.5f}).Size(width, 90);
        if (icon)
            item.Child("icon")
                .Anchored(Anchor::Left)
                .Pivot({0, 0.5f})
                .Size(72, 72)
                .With<Image>(Look{icon, Color::white(), false});
        auto& value = item.Child("value").Anchored(Anchor::Stretch).Margins(icon ? 84 : 0, 0, 0, 0);
        value.With<Label>(Font::LatinBold, 48, P::TEXT_DARK, "0");
        auto& label = value.Get<Label>();
        label.alignment = TextAlignment::Left;
        label.minFontSize = 30;
        label.raycastTarget = false;
        return label;
    };
    // The caption covers 30 to 170 of the strip, so the first figure can begin at 180.
    auto& bestCaption =
        record.Child("lbBestCaption").Anchored(Anchor::Left, {30, 0}).Pivot({0, 0.5f}).Size(140, 90);
    bestCaption.With<Label>(Font::Latin, 38, P::TEXT_MUTED, SceneTexts::Get(Keys::LB_BEST_SCORE));
    bestCaption.Get<Label>().alignment = TextAlignment::Left;
    bestCaption.Get<Label>().minFontSize = 24;
    bestCaption.Get<Label>().raycastTarget = false;
    // The three figures cover 180 to 380, 400 to 570 and 580 to 750. Widening one means moving
    // those to its right.
    info.lbBestScore = &recordItem("bestScore", nullptr, 180, 200);
    info.lbStars = &recordItem("bestStars", "star_full", 400, 170);
    info.lbCrowns = &recordItem("bestCrowns", "crown_full", 580, 170);
    // With the strip at 648 this gives 808, where the credits begin. The height calculation
    // further down uses the same value.
    top += kRecordHeight + 30;
    // The credits the song has, one under the other (most songs have few): the panel grows with them.
    auto& credits = panel.Child("credits").Anchored(Anchor::TopStretch, {0, -top}).Height(0);
    // The list starts with height 0. The controller receives the list, the panel and the measures
    // below, which together are what resizing needs.
    info.credits = &credits;
    credits.Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0);
    info.panel = &panel;
    // The shadow is a separate node beside the panel, found by name. If the frame has made none,
    // the controller's field is left as it was.
    if (auto* shadow = root.gameObject().FindChild("panelShadow"))
        info.panelShadow = shadow->GetComponent<RectTransform>();
    // Everything except the credits: the 808 above them, the bottom margin, the button row and 20
    // of air. Changing the layout above carries through `top`, but a change to the button row must
    // be repeated here.
    info.heightWithoutCredits = top + PopupFrame::MARGIN + PopupFrame::BUTTON_HEIGHT + 20;
    // One credit takes 50: a 46 high line and the column's spacing of 4. Three credits therefore
    // need 3 * 46 + 2 * 4 = 146, which fits in 3 * 50.
    info.creditHeight = kCreditHeight;
    auto& column = credits.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 4.0f);
    column.stretchAcross = true;
    column.alignment = LayoutGroup::Alignment::Start;
    // Each call appends a line to the column, so the order of the calls below is the order on
    // screen.
    auto credit = [&](const std::string& name, Color color) {
        auto& line = credits.Child(name).Height(kCreditHeight - 4);
        line.With<Label>(Font::Latin, 36, color, "");
        line.gameObject().SetActive(false);  // shown once the song has it
        auto& label = line.Get<Label>();
        label.minFontSize = 24;
        label.raycastTarget = false;
        return &label;
    };
    info.lbSinger = credit("lbSinger", P::TEXT_MUTED);
    info.lbCast = credit("lbCast", P::TEXT_MUTED);
    info.lbLyricist = credit("lbLyricist", P::TEXT_MUTED);
    info.lbMusicDirector = credit("lbMusicDirector", P::TEXT_MUTED);
    info.lbGenres = credit("lbGenres", P::TEXT_MUTED);
    info.lbTrivia = credit("lbTrivia", P::BLUE);
    auto& row = PopupFrame::ButtonRow(panel);
    PopupFrame::AddButton(row, "closeButton", SceneTexts::Get(Keys::BTN_CLOSE), true)
        .OnClick(&info, &SongInformationPopUpController::ClosePopUp);
    return root.gameObject();
}

// Has no controller. The message set here is the default text; LandingScene's showLockedSong
// writes a more specific hint over it after showing the popup. `kHeight` goes to both the panel
// and the message, and the two must agree.
GameObject& HomeScenes::BuildSongLockedPopup(RectTransform& parent) {
    constexpr float kHeight = 720;
    auto& root = PopupRoot(parent, std::string(ToString(PopupName::SongLockedPopup)));
    PopupPanel p = PopupFrame::Panel(root, kHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Badge(panel, "star_full", P::GOLD);
    PopupFrame::Title(panel, SceneTexts::Get(Keys::PU_SONG_LOCKED_TITLE), true);
    PopupFrame::MessageUnderBadgedTitle(panel, SceneTexts::Get(Keys::PU_SONG_LOCKED_MESSAGE), kHeight);
    auto& row = PopupFrame::ButtonRow(panel);
    PopupFrame::AddButton(row, "okButton", SceneTexts::Get(Keys::BTN_OK), true).OnClick(ClosePopup);
    return root.gameObject();
}

// Both texts are fixed when the popup is built, so it needs no controller and OK just closes it.
GameObject& HomeScenes::BuildCopyrightPopup(RectTransform& parent) {
    constexpr float kHeight = 720;
    auto& root = PopupRoot(parent, std::string(ToString(PopupName::Copyright)));
    PopupPanel p = PopupFrame::Panel(root, kHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Badge(panel, "notice", P::BLUE);
    PopupFrame::Title(panel, SceneTexts::Get(Keys::PU_COPYRIGHT_TITLE), true);
    PopupFrame::MessageUnderBadgedTitle(panel, SceneTexts::Get(Keys::PU_COPYRIGHT_MESSAGE), kHeight);
    auto& row = PopupFrame::ButtonRow(panel);
    PopupFrame::AddButton(row, "okButton", SceneTexts::Get(Keys::BTN_OK), true).OnClick(ClosePopup);
    return root.gameObject();
}

GameObject& HomeScenes::BuildSongUnlockedPopup(RectTransform& parent) {
    // Grows with UNLOCKED_CARDS. For three cards it comes to 480 plus three card heights, and the
    // grid below repeats the same per-card term.
    constexpr float kHeight = 360 + UNLOCKED_CARDS * (SongItemScene::CARD_HEIGHT + 20) + 60;
    auto& root = PopupRoot(parent, std::string(ToString(PopupName::SongUnlockedPopup)));
    auto& popup = root.gameObject().AddComponent<UnlockSongPopupController>();
    PopupPanel p = PopupFrame::Panel(root, kHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Badge(panel, "star_full", P::GOLD);
    PopupFrame::Title(panel, SceneTexts::Get(Keys::PU_SONGS_UNLOCKED_TITLE), true);
    auto& grid = panel.Child("grid")
                     .Anchored(Anchor::TopStretch, {0, -330})
                     .Height(UNLOCKED_CARDS * (SongItemScene::CARD_HEIGHT + 20));
    grid.Margins(36, 0, 36, 0);
    auto& layout = grid.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 20.0f);
    layout.stretchAcross = true;
    layout.alignment = LayoutGroup::Alignment::Start;
    popup.grid = &grid.gameObject();
    // The cards are made once, up front, for the controller to fill. Position in `songItems`
    // matches the number in the node's name, 0 to 2.
    for (int i = 0; i < UNLOCKED_CARDS; ++i) {
        auto& card = SongItemScene::BuildSongCard(grid, P::PANEL_SOFT);
        card.gameObject().SetName("unlockedSong" + std::to_string(i));
        popup.songItems.push_back(card.gameObject().GetComponent<NewSongItemView>());
    }
    auto& row = PopupFrame::ButtonRow(panel);
    auto& close = PopupFrame::AddButton(row, "closeButton", SceneTexts::Get(Keys::BTN_CLOSE), false);
    close.OnClick(&popup, &UnlockSongPopupController::ClosePopup);
    popup.btnClose = &close.gameObject();
    // The scene changes are given to the controller as callbacks. They capture nothing, so they
    // stay valid whatever happens to this popup.
    popup.openMainGame = [] { SceneManager::Instance().OpenScene(Scenes::MainGame, {}, false); };
    // The order matters: the flag is set before the scene opens so that the landing screen can
    // find it, and the popup is closed before its scene is left.
    popup.suggestRechargeLives = [] {
        // The hearts shop: the landing screen opens on it.
        GameConsts::NavigatetoHearts = true;
        ClosePopup();
        SceneManager::Instance().OpenScene(Scenes::Landing, {}, false);
    };
    return root.gameObject();
}

GameObject& HomeScenes::BuildCalibrationPopup(RectTransform& parent) {
    constexpr float kHeight = 1240;
    auto& root = PopupRoot(parent, CALIBRATION_POPUP);
    auto& calibration = root.gameObject().AddComponent<OffsetCalibrationController>();
    // These two are text patterns for the controller to complete, unlike the captions below, which
    // go directly into labels.
    calibration.tapFormat = SceneTexts::Get(Keys::LB_CALIBRATE_TAPS);
    calibration.resultFormat = SceneTexts::Get(Keys::LB_CALIBRATE_RESULT);
    calibration.close = ClosePopup;
    PopupPanel p = PopupFrame::Panel(root, kHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Title(panel, SceneTexts::Get(Keys::PU_CALIBRATE_TITLE));
    PopupFrame::Message(panel, SceneTexts::Get(Keys::LB_CALIBRATE_HINT), 160, 120);
    auto& dot = panel.Child("beatDot").Anchored(Anchor::Top, {0, -300}).Size(90, 90);
    dot.With<Image>(Look{"ui_circle", P::BLUE, false}).Bind(calibration.beatDot);
    // The pad: a big start-tile-blue square, easy to hit without looking.
    auto& pad = panel.Child("tapPad").Anchored(Anchor::Top, {0, -420}).Size(460, 380);
    // The pad reaches from 420 to 800 below the panel's top, which leaves 30 before the status
    // line at 830.
    pad.With<Button>(Look{"ui_card", P::START_BOTTOM})
        .OnClick(&calibration, &OffsetCalibrationController::OnTapPad);
    pad.Get<Button>().pressedScale = 0.98f;
    auto& padText = pad.Child("lbTap").Anchored(Anchor::Stretch);
    padText.With<Label>(Font::LatinBold, 72, P::WHITE, SceneTexts::Get(Keys::BTN_TAP));
    // Lets a tap on the word reach the button beneath it.
    padText.Get<Label>().raycastTarget = false;
    // The label is fetched again by name on the next line and used at once, so both strings must
    // be changed together. The same holds for the result line.
    Line(panel, "lbStatus", 830, 60, 44, P::TEXT_DARK, Font::LatinBold).alignment = TextAlignment::Center;
    calibration.lbStatus = panel.gameObject().FindChild("lbStatus")->GetComponent<Label>();
    Line(panel, "lbResult", 900, 60, 42, P::BLUE, Font::LatinBold).alignment = TextAlignment::Center;
    calibration.lbResult = panel.gameObject().FindChild("lbResult")->GetComponent<Label>();
    auto& row = PopupFrame::ButtonRow(panel);
    PopupFrame::AddButton(row, "againButton", SceneTexts::Get(Keys::BTN_AGAIN), false)
        .OnClick(&calibration, &OffsetCalibrationController::OnRestart);
    auto& save = PopupFrame::AddButton(row, "saveButton", SceneTexts::Get(Keys::BTN_SAVE), true);
    save.OnClick(&calibration, &OffsetCalibrationController::OnSave);
    // The controller holds the button's object besides receiving its click, so it can act on the
    // button itself.
    calibration.saveButton = &save.gameObject();
    PopupFrame::AddButton(row, "closeButton", SceneTexts::Get(Keys::BTN_CLOSE), false)
        .OnClick(&calibration, &OffsetCalibrationController::OnClose);
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
