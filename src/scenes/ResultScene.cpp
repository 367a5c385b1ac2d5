/*
 * Builds the result screen as a tree of objects and hands its parts to the components that drive
 * it. Build creates the screen inactive, lets one helper per area fill it, and activates it at the
 * end, so the helpers can store their pointers in any order before a component wakes. The
 * positions come from the constants at the top, which stack the song card, the centred score block
 * and two button rows. Pieces that depend on the run are created here and mostly start hidden,
 * leaving the controllers to switch them on.
 */
#include "scenes/ResultScene.h"

#include <string>

#include "core/game/GameManager.h"
#include "core/localization/TextKeys.h"
#include "gameplay/display/GiftBoxController.h"
#include "gameplay/engine/Counter.h"
#include "meta/results/NewResultSceneController.h"
#include "meta/results/ResultSongInfo.h"
#include "meta/results/ResultUiMacro.h"
#include "platform/render/Animator.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UICanvas.h"
#include "reporting/sharing/NewShareManager.h"
#include "scenes/FittedLabel.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"
#include "scenes/SharePanelScene.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;
namespace Keys = Utils::TextKeys;

namespace {
constexpr float kM = ResultScene::MARGIN;
constexpr float kPillHeight = 104;
constexpr float kPillWidth = 230;
constexpr float kIcon = 72;

// Distances named Top count down from the top of the safe area or of the score block; those named
// Bottom count up from the bottom of the safe area.
constexpr float kSongTop = ResultScene::TOP_BAR_HEIGHT + 30;
constexpr float kSongHeight = 330;
constexpr float kMarkSize = 120;
constexpr float kRoundButton = 150;
constexpr float kReplayWidth = 440;
constexpr float kMainRowBottom = 230;
// The score, the best and the rewards make one block, centred between the song and the buttons.
constexpr float kScoreTop = 0;
constexpr float kScoreHeight = 250;
constexpr float kBestHeight = 100;
// 0 + 70 + 250 + 30 + 100 + 50 = 500: caption, score, gap, best row, gap. BuildScore repeats the
// first part of this sum as bestTop, so a change to the 70 or the 30 belongs in both places.
constexpr float kRewardsTop = kScoreTop + 70 + kScoreHeight + 30 + kBestHeight + 50;
constexpr float kRewardHeight = 150;
// 500 + 150 = 650, the fixed height that BuildMiddle centres.
constexpr float kBlockHeight = kRewardsTop + kRewardHeight;
// The lower row reaches from 70 to 186 above the bottom, which leaves 44 before the main row at
// 230.
constexpr float kSecondRowBottom = 70;
constexpr float kSecondRowHeight = 116;

// Returns the label so that callers can still set its alignment or keep a pointer to it; minSize
// is the smallest font size for a long text.
Label& Fitted(RectTransform& box, const char* font, float size, Color color, const std::string& text,
              float minSize) {
    return FittedLabel(box, font, size, color, text, minSize);
}

// The offset is measured between the centres of parent and icon, so a negative x moves the icon to
// the left of the middle.
RectTransform& Icon(RectTransform& parent, const char* name, const char* look, Vector2 at, float size,
                    Color tint = Color::white()) {
    return parent.Child(name)
        .Anchored(Anchor::Center, at)
        .Size(size, size)
        .With<Image>(Look{look, tint, false});
}

// A counter of the top bar: a pill with an icon and a number.
void Pill(RectTransform& row, const char* name, const char* icon, const char* labelName, Label*& value) {
    // value is a reference to the controller's own pointer, so the Bind at the end fills the
    // controller's field directly.
    auto& pill = row.Child(name).Size(kPillWidth, kPillHeight).With<Image>(Look{"ui_card", P::PANEL, false});
    pill.Child("icon")
        .Anchored(Anchor::Left, {18, 0})
        .Size(kIcon, kIcon)
        .With<Image>(Look{icon, Color::white(), false});  // the icons carry their own colours
    // The icon covers 18 to 90 from the left edge, so the number starts at 102 and keeps 12 units
    // of air.
    auto& number = pill.Child(labelName).Anchored(Anchor::Stretch).Margins(kIcon + 30, 0, 24, 0);
    Fitted(number, Font::LatinBold, 50, P::TEXT_DARK, "0", 30).alignment = TextAlignment::Left;
    number.Bind(value);
}

void BuildTopBar(RectTransform& safe, NewResultSceneController& results) {
    auto& bar = safe.Child("topBar").Anchored(Anchor::TopStretch).Height(ResultScene::TOP_BAR_HEIGHT);
    auto& row = bar.Child("counters").Anchored(Anchor::Stretch).Margins(kM, 0, kM, 0);
    auto& layout = row.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 18.0f);
    // The pills share the width of the row, so kPillWidth is a starting size and not the final
    // one.
    layout.expandChildren = true;
    layout.padding = {0, 28, 0, 28};
    Pill(row, "lifePill", "heart", "lbLife", results.lbLife);
    Pill(row, "diamondPill", "diamond", "lbDiamond", results.lbDiamond);
    Pill(row, "starPill", "star_full", "lbStar", results.lbStar);
    Pill(row, "crownPill", "crown_full", "lbCrown", results.lbCrown);
}

// The song's card: its title and three marks, lit for the stars (or crowns) of the run. A trial's
// marks are veiled and say why: its stars are not kept.
void BuildSongInfo(RectTransform& safe, NewResultSceneController& results) {
    auto& card = safe.Child("songInfo")
                     .Anchored(Anchor::TopStretch, {0, -kSongTop})
                     .Height(kSongHeight)
                     .Margins(kM, 0, kM, 0);
    card.With<Image>(Look{"ui_card", P::PANEL, false});
    // ResultSongInfo holds the title and the marks, while the veil and the trial caption further
    // down go to the scene controller itself.
    auto& info = card.gameObject().AddComponent<ResultSongInfo>();
    results.songInfo = &info;
    auto& title =
        card.Child("lbTitle").Anchored(Anchor::TopStretch, {0, -36}).Height(86).Margins(kM, 0, kM, 0);
    info.lbTitle = &Fitted(title, Font::LatinBold, 64, P::TEXT_DARK, "", 38);

    // 3 * 120 + 2 * 48 = 456 wide. This width and the (i - 1) below are written for three marks,
    // so a different MARKS needs both changed.
    auto& marks = card.Child("marks")
                      .Anchored(Anchor::Top, {0, -130})
                      .Pivot({0.5f, 1})
                      .Size(3 * kMarkSize + 2 * 48, kMarkSize);
    for (int i = 0; i < ResultSongInfo::MARKS; ++i) {
        // One step is 168, so the three marks sit at -168, 0 and 168 around the centre.
        const float x = (i - 1) * (kMarkSize + 48);
        std::string n = std::to_string(i);
        // A star and a crown share each position. The lit picture is a child of its empty slot and
        // has the same size, so it covers the empty one, and hiding the slot hides both.
        auto& starSlot = Icon(marks, ("star" + n).c_str(), "star_empty", {x, 0}, kMarkSize);
        info.stars[i] = &starSlot.gameObject();
        info.starsOn[i] = &Icon(starSlot, "lit", "star_full", {0, 0}, kMarkSize).gameObject();
        auto& crownSlot = Icon(marks, ("crown" + n).c_str(), "crown_empty", {x, 0}, kMarkSize);
        info.crowns[i] = &crownSlot.gameObject();
        info.crownsOn[i] = &Icon(crownSlot, "lit", "crown_full", {0, 0}, kMarkSize).gameObject();
        // Stars are the default; showing crowns means hiding the star slots as well, or the two
        // would overlap.
        crownSlot.gameObject().SetActive(false);
    }
    // Reaches 12 above and below the marks (118 to 262 against 130 to 250) and 30 past them on
    // each side. It is created after the marks so that it lies over them.
    auto& veil = card.Child("greyedStar")
                     .Anchored(Anchor::Top, {0, -118})
                     .Pivot({0.5f, 1})
                     .Size(3 * kMarkSize + 2 * 48 + 60, kMarkSize + 24);
    veil.With<Image>(Look{"ui_round", P::PANEL_SOFT.WithAlpha(0.82f), false});
    veil.gameObject().SetActive(false);
    results.greyedStar = &veil.gameObject();
    // The field greyedCrown holds this caption, and greyedStar holds the veil; both need to be
    // switched together for a trial.
    auto& trial =
        card.Child("greyedCrown").Anchored(Anchor::BottomStretch, {0, 14}).Height(56).Margins(kM, 0, kM, 0);
    Fitted(trial, Font::Latin, 40, P::TEXT_MUTED, SceneTexts::Get(Keys::LB_RESULT_TRIAL), 26);
    trial.gameObject().SetActive(false);
    results.greyedCrown = &trial.gameObject();
}

// The room lies between the song card and the main buttons, with 20 units of air at either end:
// its bottom margin is 230 + 150 + 20 = 400. The block inside has a fixed height of 650, so any
// spare height on a tall screen is split evenly above and below it.
RectTransform& BuildMiddle(RectTransform& safe) {
    auto& room = safe.Child("middle")
                     .Anchored(Anchor::Stretch)
                     .Margins(0, kSongTop + kSongHeight + 20, 0, kMainRowBottom + kRoundButton + 20);
    return room.Child("block").Anchored(Anchor::Center).Size(UICanvas::REFERENCE_WIDTH, kBlockHeight);
}

// The parent passed in is the centred block and not the safe area, so the offsets here count from
// the block's top.
void BuildScore(RectTransform& safe, NewResultSceneController& results) {
    auto& caption = safe.Child("lbScoreCaption")
                        .Anchored(Anchor::TopStretch, {0, -kScoreTop})
                        .Height(64)
                        .Margins(kM, 0, kM, 0);
    Fitted(caption, Font::LatinBold, 48, P::TEXT_MUTED, SceneTexts::Get(Keys::LB_RESULT_SCORE), 30);
    auto& score = safe.Child("lbScore")
                      .Anchored(Anchor::TopStretch, {0, -(kScoreTop + 70)})
                      .Height(kScoreHeight)
                      .Margins(kM, 0, kM, 0);
    // Starts at 220 and may shrink to half of that, which keeps a score with many digits on one
    // line.
    Fitted(score, Font::LatinBold, 220, P::TEXT_DARK, "0", 110);
    score.Bind(results.lbScore);

    // 0 + 70 + 250 + 30 = 350 from the block's top, ending at 450, 50 above the rewards.
    const float bestTop = kScoreTop + 70 + kScoreHeight + 30;
    auto& best = safe.Child("highScoreBg")
                     .Anchored(Anchor::Top, {0, -bestTop})
                     .Pivot({0.5f, 1})
                     .Size(460, kBestHeight);
    best.With<Image>(Look{"ui_pill", P::PANEL_SOFT, false});
    best.Bind(results.highScoreBg);
    auto& bestCaption =
        best.Child("lbBestCaption").Anchored(Anchor::Left, {40, 0}).Pivot({0, 0.5f}).Size(170, 70);
    Fitted(bestCaption, Font::LatinBold, 40, P::TEXT_MUTED, SceneTexts::Get(Keys::LB_RESULT_BEST), 26)
        .alignment = TextAlignment::Left;
    auto& bestValue =
        best.Child("lbHighScore").Anchored(Anchor::Right, {-40, 0}).Pivot({1, 0.5f}).Size(220, 80);
    Fitted(bestValue, Font::LatinBold, 56, P::TEXT_DARK, "", 34).alignment = TextAlignment::Right;
    bestValue.Bind(results.lbHighScore);

    // Has the same place and size as the best-score row above, so it replaces that row when shown;
    // having both visible would stack them.
    auto& newBest =
        safe.Child("imgNewBest").Anchored(Anchor::Top, {0, -bestTop}).Pivot({0.5f, 1}).Size(460, kBestHeight);
    newBest.With<Image>(Look{"ui_pill", P::GOLD, false});
    Icon(newBest, "icon", "star_full", {-170, 0}, 70);
    // The star's centre is 60 from the left edge and its right side at 95, so the text begins at
    // 110.
    Fitted(newBest.Child("lbNewBest").Anchored(Anchor::Stretch).Margins(110, 0, 40, 0), Font::LatinBold, 50,
           P::TEXT_DARK, SceneTexts::Get(Keys::LB_NEW_BEST), 30);
    newBest.gameObject().SetActive(false);
    newBest.Bind(results.imgNewBest);
}

// The diamonds won and the gift button side by side; the row closes up when either is hidden.
void BuildRewards(RectTransform& safe, NewResultSceneController& results) {
    auto& row = safe.Child("rewards")
                    .Anchored(Anchor::TopStretch, {0, -kRewardsTop})
                    .Height(kRewardHeight)
                    .Margins(kM, 0, kM, 0);
    // With both pieces visible the row is 520 + 30 + 280 = 830 wide.
    row.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 30.0f);

    auto& diamonds =
        row.Child("diamondWonHolder").Size(520, kRewardHeight).With<Image>(Look{"ui_card", P::PANEL, false});
    diamonds.Bind(results.diamondWonHolder);
    // 190 left of the middle of a 520 wide card puts the centre at 70 and the right side at 118,
    // clear of the texts that start at 150.
    Icon(diamonds, "icon", "diamond", {-190, 0}, 96);
    auto& caption =
        diamonds.Child("lbCaption").Anchored(Anchor::TopStretch, {0, -18}).Height(50).Margins(150, 0, 30, 0);
    Fitted(caption, Font::Latin, 36, P::TEXT_MUTED, SceneTexts::Get(Keys::LB_RESULT_DIAMONDS), 24).alignment =
        TextAlignment::Left;
    auto& won = diamonds.Child("lbDiamondWon")
                    .Anchored(Anchor::BottomStretch, {0, 14})
                    .Height(74)
                    .Margins(150, 0, 30, 0);
    Fitted(won, Font::LatinBold, 60, P::GEM_DEEP, "x 0", 36).alignment = TextAlignment::Left;
    won.Bind(results.lbDiamondWon);

    // Shown alone in the row when the run won nothing.
    auto& hint =
        row.Child("rewardsHint").Size(1000, kRewardHeight).With<Image>(Look{"ui_card", P::PANEL, false});
    Icon(hint, "icon", "diamond", {-400, 0}, 84);
    auto& hintText = hint.Child("lbRewardsHint").Anchored(Anchor::Stretch).Margins(150, 16, 36, 16);
    Fitted(hintText, Font::Latin, 40, P::TEXT_MUTED, "", 26).alignment = TextAlignment::Left;
    // Get finds the label that Fitted has just added, so it has to come after that call. The hint
    // is a sentence and may take several lines.
    hintText.Get<Label>().wrap = true;
    hintText.Bind(results.lbRewardsHint);
    hint.gameObject().SetActive(false);
    results.rewardsHint = &hint.gameObject();

    auto& gift = row.Child("giftButon").Size(280, kRewardHeight).With<Button>(Look{"ui_card", P::PANEL});
    gift.Bind(results.giftButon);
    // The gift covers 26 to 126 of the 280 wide button and the count 130 to 250, so a larger icon
    // would run into the number.
    Icon(gift, "icon", "gift", {-64, 0}, 100);
    auto& gifts = gift.Child("lbgiftBox").Anchored(Anchor::Right, {-30, 0}).Pivot({1, 0.5f}).Size(120, 80);
    Fitted(gifts, Font::LatinBold, 56, P::TEXT_DARK, "x 0", 32).alignment = TextAlignment::Left;
    gifts.Bind(results.lbgiftBox);
    gift.OnClick(&results, &NewResultSceneController::OnClickGiftBox);
    // Hidden until there is a gift to open; the layout then gives its space back to the row.
    gift.gameObject().SetActive(false);
}

// A house for the round home button, painted at the size it is shown.
void HomeIcon(RectTransform& button) {
    button.Child("icon")
        .Anchored(Anchor::Center)
        .Size(100, 100)
        .With<Image>(Look{"home", Color::white(), false});
}

// Sets only the size; the caller anchors the button afterwards. The caption may shrink to 60
// percent, for example from 64 to 38.4.
RectTransform& TextButton(RectTransform& parent, const char* name, const std::string& text, bool primary,
                          float width, float height, float fontSize) {
    auto& button = parent.Child(name).Size(width, height);
    button.With<Button>(primary ? PopupFrame::PrimaryButton() : PopupFrame::SecondaryButton());
    Fitted(button.Child("lbCaption").Anchored(Anchor::Stretch).Margins(30, 0, 30, 0), Font::LatinBold,
           fontSize, primary ? P::WHITE : P::TEXT_DARK, text, fontSize * 0.6f);
    return button;
}

// Builds the buttons of both layouts at once and gives them to ResultUiMacro, which switches
// between them. The first layout has replay and the wide home button; the other has the round home
// button, replay and share.
void BuildButtons(RectTransform& safe, NewResultSceneController& results, ResultUiMacro& macro,
                  NewShareManager& share) {
    auto& main =
        safe.Child("mainButtons").Anchored(Anchor::BottomStretch, {0, kMainRowBottom}).Height(kRoundButton);
    // Replay sits beside the wide home button until the layout switch centres it.
    auto& replay = TextButton(main, "btnReplay", SceneTexts::Get(Keys::BTN_REPLAY), true, kReplayWidth,
                              kRoundButton, 64);
    // Replay spans -390 to 50 and the wide home button 80 to 380, a gap of 30 with the pair
    // roughly centred.
    replay.Anchored(Anchor::Center, {-170, 0});
    replay.OnClick(&results, &NewResultSceneController::Replay);
    macro.replayButton = &replay;

    // Spans -455 to -305, which overlaps replay at its starting place. It fits only once replay is
    // centred at -220 to 220, so it starts hidden.
    auto& home =
        main.Child("btnHomeIcon").Anchored(Anchor::Center, {-380, 0}).Size(kRoundButton, kRoundButton);
    home.With<Button>(Look{"ui_circle", P::PANEL});
    HomeIcon(home);
    home.OnClick(&results, &NewResultSceneController::Home);
    home.gameObject().SetActive(false);
    macro.homeIconButton = &home.gameObject();

    auto& homeText =
        TextButton(main, "btnHome", SceneTexts::Get(Keys::BTN_HOME), false, 300, kRoundButton, 52);
    homeText.Anchored(Anchor::Center, {230, 0});
    homeText.OnClick(&results, &NewResultSceneController::Home);
    macro.homeTextButton = &homeText.gameObject();

    auto& btnShare =
        TextButton(main, "btnShare", SceneTexts::Get(Keys::BTN_SHARE), false, 250, kRoundButton, 48);
    // Spans 240 to 490, to the right of a centred replay but over the wide home button, so it must
    // not be shown together with that one.
    btnShare.Anchored(Anchor::Center, {365, 0});
    // Captures the manager's address, so the share manager has to live as long as this button.
    btnShare.OnClick([m = &share] { m->ActivateSharingPanel(); });
    btnShare.gameObject().SetActive(false);
    macro.shareButton = &btnShare.gameObject();

    auto& second = safe.Child("secondButtons")
                       .Anchored(Anchor::BottomStretch, {0, kSecondRowBottom})
                       .Height(kSecondRowHeight);
    // Two buttons 420 wide at -225 and 225 leave a gap of 30 between them.
    TextButton(second, "btnSongs", SceneTexts::Get(Keys::BTN_SONGS), false, 420, kSecondRowHeight, 48)
        .Anchored(Anchor::Center, {-225, 0})
        .OnClick(&results, &NewResultSceneController::Song);
    // The run just played, watched again; shown only when it left a replay.
    auto& watch =
        TextButton(second, "btnWatch", SceneTexts::Get(Keys::BTN_WATCH), false, 420, kSecondRowHeight, 48);
    watch.Anchored(Anchor::Center, {225, 0}).OnClick(&results, &NewResultSceneController::Watch);
    // Left active here; the controller gets the object so that it can hide it for a run without a
    // replay.
    results.watchButton = &watch.gameObject();
}

// The gift box over the screen: the box opens at a touch, shows what it drew, and pays when collected.
void BuildGiftBox(RectTransform& root, NewResultSceneController& results) {
    auto& overlay = root.Child("giftBox").Anchored(Anchor::Stretch);
    // Switched off before the component is added, so GiftBoxController does not wake while its
    // fields are still empty. The overlay also stays off when the screen opens.
    overlay.gameObject().SetActive(false);
    auto& box = overlay.gameObject().AddComponent<GiftBoxController>();
    results.giftBox = &box;
    PopupFrame::Dim(overlay);
    constexpr float kHeight = 980;
    RectTransform& panel = *PopupFrame::Panel(overlay, kHeight).panel;
    PopupFrame::Title(panel, SceneTexts::Get(Keys::LB_GIFT_TITLE));
    PopupFrame::Message(panel, SceneTexts::Get(Keys::LB_GIFT_OPEN),
                        PopupFrame::MARGIN + PopupFrame::TITLE_HEIGHT + 10, 70);

    // Centred 20 above the middle of the 980 tall panel, the stage covers 240 to 700 from its top;
    // the message ends at 224.
    auto& stage = panel.Child("stage").Anchored(Anchor::Center, {0, 20}).Size(560, 460);
    auto& glow = Icon(stage, "giftVFX", "ui_circle", {0, 0}, 460, P::GOLD.WithAlpha(0.22f));
    glow.gameObject().SetActive(false);
    box.giftVFX = &glow.gameObject();
    // The gift picture is a child of this button, so it appears and disappears along with the
    // touch area.
    auto& touch = stage.Child("touchInputCollider").Anchored(Anchor::Center).Size(340, 340);
    touch.With<Button>(Look{"ui_circle", P::GIFT.WithAlpha(0.12f)});
    // box refers to the component on the overlay and not to a local object, so capturing it by
    // reference stays valid after this function returns. The same holds for the collect button.
    touch.OnClick([&box] { box.OnClickGiftBox(); });
    touch.gameObject().SetActive(false);
    box.touchInputCollider = &touch.gameObject();
    box.top = &Icon(touch, "top", "gift", {0, 0}, 260).gameObject();
    // The star lets either trigger fire from whatever state is current. No transition leads back
    // to Idle, and the trigger names have to match those the gift controller uses.
    auto& animator = stage.gameObject().AddComponent<Animator>();
    animator.AddState("Idle")
        .AddState("Loop")
        .AddState("Open")
        .AddTransition("*", "Loop", "loop")
        .AddTransition("*", "Open", "open");
    box.giftAnimator = &animator;

    // Each row of the table carries the addresses of two controller fields, so the loop can build
    // the pill and store its label and holder without separate code per kind.
    struct Reward {
        const char* name;
        const char* icon;
        Color tint;
        const char* labelName;
        Label** label;
        GameObject** holder;
    };
    // What the box drew, one pill a kind, centred together (a kind drawn as 0 leaves the column).
    auto& drawn = stage.Child("drawn").Anchored(Anchor::Stretch);
    // Both pills together take 130 + 30 + 130 = 290 of the stage's 460; a single one is centred
    // alone.
    drawn.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 30.0f);
    const Reward rewards[] = {{"discs", "diamond", P::GEM_DEEP, "lbdiscs", &box.lbdiscs, &box.discs},
                              {"hearts", "heart", P::HEART, "lbhearts", &box.lbhearts, &box.hearts}};
    for (const auto& r : rewards) {
        auto& holder = drawn.Child(r.name).Size(420, 130);
        holder.With<Image>(Look{"ui_pill", P::PANEL_SOFT, false});
        Icon(holder, "icon", r.icon, {-120, 0}, 90, r.tint);
        auto& value = holder.Child(r.labelName).Anchored(Anchor::Center, {60, 0}).Size(220, 100);
        *r.label = &Fitted(value, Font::LatinBold, 64, P::TEXT_DARK, "", 36);
        (*r.label)->alignment = TextAlignment::Left;
        // The pills start hidden, so nothing is shown as drawn before the box has been opened.
        holder.gameObject().SetActive(false);
        *r.holder = &holder.gameObject();
    }

    auto& row = PopupFrame::ButtonRow(panel);
    row.Margins(PopupFrame::MARGIN + 140, 0, PopupFrame::MARGIN + 140, 0);
    PopupFrame::AddButton(row, "btnCollect", SceneTexts::Get(Keys::BTN_COLLECT), true).OnClick([&box] {
        box.ClosePopup();
    });
}

// What the share panel says about the run: the tallies and the song of the game manager's session.
SharedRun RunToShare() {
    // Handed to the share manager as a function, so the counters and the session are read when it
    // is called and not when the screen is built. Without a session or a current level the song
    // name keeps its default.
    SharedRun run;
    run.score = Counter::GetQuantity(Counter::KeyScore);
    run.starTally = Counter::GetQuantity(Counter::KeyStar);
    if (auto* session = GameManager::Instance().SessionData(); session && session->currentLevel)
        run.songName = session->currentLevel->songData.name;
    return run;
}

}  // namespace

// Returns the controller of the finished, active screen. The background hangs on the root beside
// the results object, so it stays active while that one is still switched off.
NewResultSceneController* ResultScene::Build(SceneBuild& build) {
    RectTransform& root = build.root;
    root.Child("background").Anchored(Anchor::Stretch).With<Image>(Look{"white", P::BOARD_TOP, false});
    // Built whole before the controller wakes: it reads every reference when the screen is enabled.
    auto& screen = root.Child("results").Anchored(Anchor::Stretch);
    screen.gameObject().SetActive(false);
    auto& results = screen.gameObject().AddComponent<NewResultSceneController>();
    // Set while the screen is inactive, so the value is in place before the controller wakes.
    results.diamondWinnigfactor = DIAMOND_WINNING_FACTOR;
    auto& macro = screen.gameObject().AddComponent<ResultUiMacro>();
    // Bars, card and buttons go inside the safe area; the share panel and the gift box are given
    // the full screen, so their covers reach the edges.
    auto& safe = screen.Child("safeArea").Anchored(Anchor::Stretch).With<SafeArea>();

    BuildTopBar(safe, results);
    BuildSongInfo(safe, results);
    RectTransform& middle = BuildMiddle(safe);
    BuildScore(middle, results);
    BuildRewards(middle, results);
    // Has to precede BuildButtons, which needs the share manager for its click handler. The gift
    // box comes last so that it lies over everything else.
    SharePanelRefs share = SharePanelScene::Build(screen);
    BuildButtons(safe, results, macro, *share.shareManager);
    BuildGiftBox(screen, results);

    share.shareManager->runSource = RunToShare;
    // The results object above it is still off, so this only marks the share root as active; its
    // parts wake together with the screen on the next line, after runSource has been set.
    share.root->gameObject().SetActive(true);
    screen.gameObject().SetActive(true);
    return &results;
}

}  // namespace Vantu::Keyfall
