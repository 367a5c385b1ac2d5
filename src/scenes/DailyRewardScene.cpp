/*
 * Builds the daily reward popup: one panel holding a grid of day cards, each with its own view
 * component, and a controller that lists those views in day order. BuildPopup lays out the frame
 * and the grid and calls BuildDay for each card; BuildDay calls Reward twice, for diamonds and for
 * hearts. The helpers write the parts they create straight into the view's fields through
 * references. No amounts or claimed states are set here. The root stays inactive until the list is
 * complete.
 */
#include "scenes/DailyRewardScene.h"

#include <string>

#include "meta/daily/DailyRewardItemView.h"
#include "meta/daily/DailyRewardPopUp.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "scenes/FittedLabel.h"
#include "scenes/PaintedLooks.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kPanelHeight = 1400;
// The grid holds three rows of 300 with gaps of 20, so it is 940 high and ends at 1340, which
// leaves 60 below it in the panel of 1400.
constexpr float kGridTop = 400;
constexpr float kRewardSize = 84;
// A day's two rewards sit this far either side of its middle; alone, the heart moves into the middle.
constexpr float kRewardOffset = DailyRewardItemView::HEART_SHIFT;
const Color kGrey{0.28f, 0.28f, 0.28f, 1};

Label& TextIn(RectTransform& box, const char* font, float size, Color color, const std::string& text,
              float minSize) {
    return FittedLabel(box, font, size, color, text, minSize);
}

// One reward of a day: its look with the amount under it; the look pulses while it is today's.
RectTransform& Reward(RectTransform& day, const char* name, const char* icon, float x, Image*& holder,
                      Label*& amount, Animator*& anim) {
    // The box is 104 by 144. The icon takes 84 at the top and the amount 54 at the bottom, with 6
    // between them.
    auto& reward = day.Child(name).Anchored(Anchor::Center, {x, 6}).Size(kRewardSize + 20, kRewardSize + 60);
    reward.Child("icon")
        .Anchored(Anchor::Top)
        .Size(kRewardSize, kRewardSize)
        .With<Image>(Look{icon, Color::white(), false})
        .Bind(holder);
    auto& label = reward.Child("amount").Anchored(Anchor::BottomStretch).Height(54);
    amount = &TextIn(label, Font::LatinBold, 40, P::TEXT_DARK, "", 26);
    anim = &reward.gameObject().AddComponent<Animator>();
    // Each state leads to the other, so the pulse repeats for as long as the animator is enabled.
    // It is switched off below, and a freshly built card therefore stands still.
    anim->AddState("Idle").AddState("Pulse", 0.6f, "Idle").AddTransition("Idle", "Pulse", {});
    anim->SetEnabled(false);
    return reward;
}

// The index counts from 0, while the object's name and the date text count from 1. x is measured
// from the grid's middle and y down from its top, which is why y is negated.
DailyRewardItemView& BuildDay(RectTransform& grid, int index, float x, float y, float width) {
    auto& day = grid.Child("day" + std::to_string(index + 1))
                    .Anchored(Anchor::Top, {x, -y})
                    .Size(width, DailyRewardScene::DAY_HEIGHT);
    auto& item = day.gameObject().AddComponent<DailyRewardItemView>();
    day.With<Image>(Look{"ui_card", P::PANEL_SOFT, false}).Bind(item.backgroundSprite);
    // Added before the date and the rewards so that the highlight lies behind them. The claimed
    // background comes after the rewards and so lies over them.
    auto& today = day.Child("currentDayBG").Anchored(Anchor::Stretch);
    today.With<Image>(Look{"ui_card", P::GOLD.WithAlpha(0.35f), false});
    today.Bind(item.currentDayBG);
    auto& date = day.Child("lblDate").Anchored(Anchor::TopStretch, {0, -14}).Height(54).Margins(12, 0, 12, 0);
    item.lblDate = &TextIn(date, Font::LatinBold, 38, P::TEXT_MUTED, "DAY  " + std::to_string(index + 1), 26);

    auto& diamond = Reward(day, "diamondObj", "diamond", -kRewardOffset, item.diamondSpriteHolder,
                           item.lblDiamond, item.diamondAnim);
    item.diamondObj = &diamond.gameObject();
    auto& heart =
        Reward(day, "heartObj", "heart", kRewardOffset, item.heartSpriteHolder, item.lblHeart, item.LifeAnim);
    item.heartObj = &heart.gameObject();
    // A claimed day keeps its shapes, greyed by its claimed background and covered by the tick.
    item.diamondDisabledSprite = "diamond";
    item.heartDisabledSprite = "heart";

    auto& claimed = day.Child("claimedBg").Anchored(Anchor::Stretch);
    // At an opacity of 0.18 the veil greys the rewards but leaves them readable.
    claimed.With<Image>(Look{"ui_card", kGrey.WithAlpha(0.18f), false});
    claimed.Bind(item.claimedBg);
    // Claimed: a green tick in the card's corner, clear of the rewards.
    auto& done = day.Child("completedClaim").Anchored(Anchor::BottomRight, {-10, 10}).Size(64, 64);
    done.With<Image>(Look{"ui_circle", P::GRADE_SABASH, false});
    done.Child("tick")
        .Anchored(Anchor::Center)
        .Size(48, 48)
        .With<Image>(Look{PaintedLooks::TICK, P::WHITE, false});
    done.Bind(item.completedClaim);

    auto& claim =
        day.Child("btnClaim").Anchored(Anchor::Bottom, {0, 14}).Size(std::min(width - 28, 300.0f), 72);
    claim.With<Button>(PopupFrame::PrimaryButton())
        .Bind(item.btnClaim)
        .OnClick(&item, &DailyRewardItemView::Claim);
    TextIn(claim.Child("lbClaim").Anchored(Anchor::Stretch).Margins(12, 0, 12, 0), Font::LatinBold, 38,
           P::WHITE, SceneTexts::Get("daily_claim"), 24);
    return item;
}
}  // namespace

GameObject& DailyRewardScene::BuildPopup(RectTransform& parent) {
    auto& root = parent.Child("DailyRewardPopUp").Anchored(Anchor::Stretch).With<UICanvas>();
    // Done before the days are built, because their tick uses one of these painted looks.
    PaintedLooks::Install(root.gameObject().world());
    // Switched off before the controller is added, so that it first becomes active with its full
    // list of days.
    root.gameObject().SetActive(false);
    PopupFrame::Dim(root);
    auto& popup = root.gameObject().AddComponent<DailyRewardPopUp>();
    RectTransform& panel = *PopupFrame::Panel(root, kPanelHeight).panel;
    PopupFrame::Badge(panel, "gift", P::GIFT);
    PopupFrame::Title(panel, SceneTexts::Get("daily_title"), true);
    // The subtitle ends at 330 + 60 = 390, just above the grid's top at 400.
    auto& subtitle = panel.Child("lbSubtitle").Anchored(Anchor::TopStretch, {0, -330}).Height(60);
    subtitle.Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0);
    TextIn(subtitle, Font::Latin, 38, P::TEXT_MUTED, SceneTexts::Get("daily_subtitle"), 26);

    auto& close = panel.Child("closeButton").Anchored(Anchor::TopRight, {-28, -28}).Size(96, 96);
    close.With<Button>(Look{"ui_circle", P::PANEL_SOFT, true}).OnClick(&popup, &DailyRewardPopUp::ClosePopUp);
    TextIn(close.Child("lbClose").Anchored(Anchor::Stretch), Font::LatinBold, 64, P::TEXT_MUTED, "\u00d7",
           40);

    auto& grid = panel.Child("days").Anchored(Anchor::Stretch).Margins(0, kGridTop, 0, 0);
    const float step = DAY_WIDTH + DAY_GAP;
    for (int i = 0; i < DailyRewardPopUp::DAYS - 1; ++i) {
        // The column is -1, 0 or 1 steps of 260 from the middle and the row is i / 3. Day 6, with
        // i = 5, lands at x = 260, y = 320. The last day is placed in the third row by a fixed
        // offset, so the loop must not fill more than two rows.
        const float x = static_cast<float>(i % 3 - 1) * step;
        const float y = static_cast<float>(i / 3) * (DAY_HEIGHT + DAY_GAP);
        popup.listDailyItem.push_back(&BuildDay(grid, i, x, y, DAY_WIDTH));
    }
    // The seventh day, the cycle's biggest, across the whole row.
    popup.listDailyItem.push_back(&BuildDay(grid, DailyRewardPopUp::DAYS - 1, 0, 2 * (DAY_HEIGHT + DAY_GAP),
                                            3 * DAY_WIDTH + 2 * DAY_GAP));
    root.gameObject().SetActive(true);
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
