/*
 * Builds the popup that offers to continue a run and fills the fields of its
 * ContinuePopUpController. Build makes the root, switched off, adds the controller and then calls
 * helpers for the ring, the reward rows, the continue buttons and the decline button; the pieces
 * the controller needs end up in its fields. Parts that are shown only in some cases start hidden,
 * except for the video button. The root is switched on last.
 */
#include "scenes/ContinuePopupScene.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/localization/TextKeys.h"
#include "meta/continue/ContinuePopUpController.h"
#include "meta/continue/CountdownView.h"
#include "meta/navigation/PopupName.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kHeight = 1320;
constexpr float kRingTop = 190;     // from the panel's top to the ring's box
constexpr float kRingSize = 380;    // the ring's box
// With segments of 30 the ring reaches 165 + 15 = 180 from its centre, 10 less than half of
// kRingSize.
constexpr float kRingRadius = 165;  // the segments' centres
constexpr float kSegment = 30;
constexpr float kRewardTop = 610;  // the next star or crown
constexpr float kRewardSize = 104;
constexpr float kMessageTop = 740;
constexpr float kMessageHeight = 150;
constexpr float kNoThanksHeight = 96;
constexpr Color kRingRemaining = P::START_BOTTOM;
constexpr Color kRingSpent = Color::FromRGB(0xdde3f0);

std::string Name(const char* prefix, int i) {
    std::string s = prefix;
    s += std::to_string(i);
    return s;
}

// Three stars or crowns side by side: empty ones, with the lit ones over them.
RectTransform& BuildRewardRow(RectTransform& panel, const char* name, const char* empty, const char* full,
                              std::array<GameObject*, 3>& lit) {
    // The width is three looks and two gaps: 3 * 104 + 2 * 30 = 372. The slots start at 0, 134 and
    // 268, and the last ends at 372.
    auto& row =
        panel.Child(name).Anchored(Anchor::Top, {0, -kRewardTop}).Size(3 * kRewardSize + 60, kRewardSize);
    for (int i = 0; i < 3; ++i) {
        auto& slot = row.Child(Name("slot", i))
                         .Anchored(Anchor::Left, {i * (kRewardSize + 30), 0})
                         .Size(kRewardSize, kRewardSize);
        slot.With<Image>(Look{empty, Color::white(), false});
        auto& on = slot.Child(Name("active", i)).Anchored(Anchor::Stretch);
        on.With<Image>(Look{full, Color::white(), false});
        // Stored left to right, so lighting the first n entries fills the row from the left. They
        // are left switched on here; the caller hides the row as a whole.
        lit[static_cast<size_t>(i)] = &on.gameObject();
    }
    return row;
}

// The countdown: a ring of segments round the seconds left, clockwise from the top.
void BuildCountdownRing(RectTransform& panel, ContinuePopUpController& offer) {
    auto& ring = panel.Child("countdown").Anchored(Anchor::Top, {0, -kRingTop}).Size(kRingSize, kRingSize);
    auto& view = ring.gameObject().AddComponent<CountdownView>();
    // The view's lit colour is the spent one: the ring starts wholly in kRingRemaining, and a
    // segment the view lights turns pale. Swapping the two would make the ring fill up instead of
    // running out.
    view.litColor = kRingSpent;
    view.unlitColor = kRingRemaining;
    ring.Child("ringFace")
        .Anchored(Anchor::Center)
        .Size(2 * kRingRadius - 40, 2 * kRingRadius - 40)
        .With<Image>(Look{"ui_circle", P::PANEL_SOFT, false});
    for (int i = 0; i < ContinuePopupScene::RING_SEGMENTS; ++i) {
        // Clockwise from the top, as a clock's hand runs.
        const double a = std::numbers::pi / 2 - 2 * std::numbers::pi * i / ContinuePopupScene::RING_SEGMENTS;
        // An angle of pi / 2 puts segment 0 at (0, 165), straight up; subtracting moves on
        // clockwise, so a quarter of the way round is (165, 0), to the right.
        const Vector2 at{static_cast<float>(kRingRadius * std::cos(a)),
                         static_cast<float>(kRingRadius * std::sin(a))};
        auto& dot = ring.Child(Name("segment", i)).Anchored(Anchor::Center, at).Size(kSegment, kSegment);
        dot.With<Image>(Look{"ui_circle", kRingRemaining, false});
        // The list is filled in the order round the ring, which is what lets the countdown run
        // like a clock's hand.
        view.spriteCountdown.push_back(&dot.Get<Image>());
    }
    auto& seconds = ring.Child("lbCountdown").Anchored(Anchor::Center).Size(240, 200);
    seconds.With<Label>(Font::LatinBold, 150, P::TEXT_DARK, "8");
    seconds.Get<Label>().raycastTarget = false;
    view.lbCountdown = &seconds.Get<Label>();
    offer.countdown = &view;
}

// The continue button: by video, or with diamonds (a diamond and the price on it). One is shown.
void BuildContinueButtons(RectTransform& panel, ContinuePopUpController& offer) {
    // Stands 24 above the decline button: first MARGIN, then that button's 96, then the gap.
    auto& buttons = panel.Child("continueButtons")
                        .Anchored(Anchor::BottomStretch, {0, PopupFrame::MARGIN + kNoThanksHeight + 24})
                        .Height(PopupFrame::BUTTON_HEIGHT);
    buttons.Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0);
    auto& watch = buttons.Child("_watchAd").Anchored(Anchor::Stretch);
    // Both buttons call ContinueGame without telling it which was pressed, so how the player pays
    // is for the controller to know.
    watch.With<Button>(PopupFrame::PrimaryButton()).OnClick(&offer, &ContinuePopUpController::ContinueGame);
    watch.Child("icon")
        .Anchored(Anchor::Left, {44, 0})
        .Size(80, 80)
        .With<Image>(Look{"gift", Color::white(), false});
    auto& watchText = watch.Child("lbCaption").Anchored(Anchor::Stretch).Margins(140, 0, 60, 0);
    watchText.With<Label>(Font::LatinBold, PopupFrame::BUTTON_TEXT_SIZE, P::WHITE,
                          SceneTexts::Get(Utils::TextKeys::BTN_CONTINUE_AD));
    watchText.Get<Label>().minFontSize = 34;
    watchText.Get<Label>().raycastTarget = false;
    offer._watchAd = &watch.gameObject();

    auto& disc = buttons.Child("_disc").Anchored(Anchor::Stretch);
    disc.With<Button>(PopupFrame::PrimaryButton()).OnClick(&offer, &ContinuePopUpController::ContinueGame);
    // The 330 on the right keeps the words off the price: 36 of edge and 270 of pill make 306,
    // which leaves 24.
    auto& discText = disc.Child("lbCaption").Anchored(Anchor::Stretch).Margins(60, 0, 330, 0);
    discText.With<Label>(Font::LatinBold, PopupFrame::BUTTON_TEXT_SIZE, P::WHITE,
                         SceneTexts::Get(Utils::TextKeys::BTN_CONTINUE_DIAMONDS));
    discText.Get<Label>().minFontSize = 34;
    discText.Get<Label>().raycastTarget = false;
    auto& price = disc.Child("price").Anchored(Anchor::Right, {-36, 0}).Size(270, 96);
    price.With<Image>(Look{"ui_pill", Color::FromRGB(0xffffff, 0.22f), false});
    price.Child("icon")
        .Anchored(Anchor::Left, {18, 0})
        .Size(72, 72)
        .With<Image>(Look{"diamond", Color::white(), false});
    auto& priceText = price.Child("lbPriceToContinue").Anchored(Anchor::Stretch).Margins(104, 0, 24, 0);
    priceText.With<Label>(Font::LatinBold, 50, P::WHITE, "x 1");
    priceText.Get<Label>().alignment = TextAlignment::Left;
    priceText.Get<Label>().minFontSize = 30;
    priceText.Get<Label>().raycastTarget = false;
    offer.lbPriceToContinue = &priceText.Get<Label>();
    offer._disc = &disc.gameObject();
    // Both buttons fill the same box, so one has to be off. The video one is on at the start; the
    // controller can swap them through _watchAd and _disc.
    disc.gameObject().SetActive(false);
}

// Declining the offer ends the run.
void BuildNoThanks(RectTransform& panel, ContinuePopUpController& offer) {
    auto& noThanks = panel.Child("noThanksButton")
                         .Anchored(Anchor::BottomStretch, {0, PopupFrame::MARGIN})
                         .Height(kNoThanksHeight);
    noThanks.Margins(PopupFrame::MARGIN + 120, 0, PopupFrame::MARGIN + 120, 0);
    noThanks.With<Button>(Look{"ui_pill", P::PANEL_SOFT, true})
        .OnClick(&offer, &ContinuePopUpController::FinishGame);
    auto& noText = noThanks.Child("lbCaption").Anchored(Anchor::Stretch).Margins(30, 0, 30, 0);
    noText.With<Label>(Font::LatinBold, 44, P::TEXT_MUTED, SceneTexts::Get(Utils::TextKeys::BTN_NO_THANKS));
    noText.Get<Label>().minFontSize = 30;
    noText.Get<Label>().raycastTarget = false;
}
}  // namespace

GameObject& ContinuePopupScene::Build(RectTransform& parent) {
    auto& root = parent.Child(std::string(ToString(PopupName::ContinuePopup)))
                     .Anchored(Anchor::Stretch)
                     .Tagged(ContinuePopUpController::TAG);
    // Built hidden: the offer starts its countdown when shown, with every reference in place.
    root.gameObject().SetActive(false);
    root.With<UICanvas>();
    auto& offer = root.gameObject().AddComponent<ContinuePopUpController>();
    PopupFrame::Dim(root);
    RectTransform& panel = *PopupFrame::Panel(root, kHeight).panel;
    PopupFrame::Title(panel, SceneTexts::Get(Utils::TextKeys::PU_CONTINUE_TITLE));

    BuildCountdownRing(panel, offer);
    offer.starView =
        &BuildRewardRow(panel, "starView", "star_empty", "star_full", offer.ActiveStarImages).gameObject();
    offer.crownView =
        &BuildRewardRow(panel, "crownView", "crown_empty", "crown_full", offer.ActiveCrownImages)
             .gameObject();
    // The supportive line sits under the next reward; the encouraging one, shown without a reward,
    // takes the reward's room as well.
    auto message = [&panel](const char* name, float top, float height, Color color) -> Label& {
        auto& box = panel.Child(name).Anchored(Anchor::TopStretch, {0, -top}).Height(height);
        box.Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0);
        box.With<Label>(Font::LatinBold, 54, color, "");
        auto& label = box.Get<Label>();
        label.wrap = true;
        label.minFontSize = 34;
        label.raycastTarget = false;
        return label;
    };
    offer.lbSupportiveMessage = &message("lbSupportiveMessage", kMessageTop, kMessageHeight, P::GOLD_DEEP);
    // Starts at 610 with the reward row and is 740 + 150 - 610 = 280 tall, so it ends at 890 like
    // the supportive line.
    offer.lbEncourageMessage =
        &message("lbEncourageMessage", kRewardTop, kMessageTop + kMessageHeight - kRewardTop, P::TEXT_MUTED);

    BuildContinueButtons(panel, offer);
    BuildNoThanks(panel, offer);

    // These four go off before the root goes on. Done afterwards, this could undo what the
    // controller chose to show when it started, and parts sharing one place would overlap for a
    // moment.
    offer.starView->SetActive(false);
    offer.crownView->SetActive(false);
    offer.lbSupportiveMessage->gameObject().SetActive(false);
    offer.lbEncourageMessage->gameObject().SetActive(false);
    root.gameObject().SetActive(true);
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
