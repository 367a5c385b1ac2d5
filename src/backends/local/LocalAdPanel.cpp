/*
 * Builds a full-screen advertisement panel from UI parts and runs its countdown until it closes.
 * Show creates the canvas, fills in the panel's state and wires the two buttons; after that Update
 * counts secondsLeft_ down, tells the owner when the time is up and, after a further delay, closes
 * the panel. The close button can end it earlier through the same Close. The end of the countdown
 * and the closing reach the owner as two separate calls, so a panel closed early reports only the
 * second.
 */
#include "backends/local/LocalAdPanel.h"

#include <algorithm>
#include <cmath>

#include "backends/local/LocalAdMediation.h"
#include "platform/core/World.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Look.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UICanvas.h"

namespace Platform {
namespace P = Palette;

namespace {
constexpr Color kBackdrop = Color::FromRGB(0x10131d);
constexpr Color kCard = Color::FromRGB(0x1d2233);
constexpr float kCardWidth = 900;
constexpr float kCardHeight = 1040;
constexpr float kRing = 150;

// The panel's texts from the game's text table when it has them, else English.
std::string Text(std::string_view key, std::string_view english) {
    auto& table = TextTable::Shared();
    return table.Has(key) ? table.Get(key) : std::string(english);
}
}  // namespace

LocalAdPanel& LocalAdPanel::Show(World& world, LocalAdMediation& owner, bool rewarded, float seconds,
                                 const std::string& placement) {
    RectTransform& root = UICanvas::Create(world, OBJECT_NAME, SORTING_ORDER);
    auto& panel = root.gameObject().AddComponent<LocalAdPanel>();
    panel.owner_ = &owner;
    panel.rewarded_ = rewarded;
    panel.secondsLeft_ = seconds;
    panel.placement_ = placement;

    // The backdrop takes every touch: nothing under an advertisement can be played.
    root.Child("adBackdrop").Anchored(Anchor::Stretch).With<Image>(Look{"white", kBackdrop, true});
    // The backdrop hangs on the root and so fills the whole canvas, while the bar and the card go
    // under this child, which carries the SafeArea.
    auto& safe = root.Child("adSafeArea").Anchored(Anchor::Stretch);
    safe.gameObject().AddComponent<SafeArea>();

    auto& top = safe.Child("adTopBar").Anchored(Anchor::TopStretch, {0, -40}).Height(kRing);
    top.Margins(48, 0, 48, 0);
    auto& sponsored = top.Child("lbSponsored").Anchored(Anchor::Left).Size(360, 80);
    sponsored.With<Image>(Look{"ui_pill", P::GOLD, false});
    auto& sponsoredText = sponsored.Child("lbText").Anchored(Anchor::Stretch).Margins(28, 0, 28, 0);
    sponsoredText.With<Label>(Font::LatinBold, 40, P::TEXT_DARK,
                              Text("ad_standin_sponsored", "Advertisement"));
    sponsoredText.Get<Label>().minFontSize = 26;
    sponsoredText.Get<Label>().raycastTarget = false;

    // The seconds left beside the close button, as a video player shows them.
    auto& ring = top.Child("adCountdown").Anchored(Anchor::Right, {-(kRing + 24), 0}).Size(kRing, kRing);
    ring.With<Image>(Look{"ui_ring", P::GOLD, false});
    auto& secondsText = ring.Child("lbCountdown").Anchored(Anchor::Stretch);
    secondsText.With<Label>(Font::LatinBold, 64, P::WHITE, "");
    secondsText.Get<Label>().raycastTarget = false;
    panel.lbCountdown = &secondsText.Get<Label>();

    auto& close = top.Child("adCloseButton").Anchored(Anchor::Right).Size(kRing, kRing);
    close.With<Button>(Look{"ui_circle", Color::FromRGB(0xffffff, 0.18f), true});
    auto& cross = close.Child("lbClose").Anchored(Anchor::Stretch);
    cross.With<Label>(Font::LatinBold, 110, P::WHITE, "\u00d7");
    // The cross stretches over the whole button, so it gives up touches to let them reach the
    // button beneath.
    cross.Get<Label>().raycastTarget = false;
    close.OnClick(&panel, &LocalAdPanel::OnClickClose);

    auto& card = safe.Child("adCard").Anchored(Anchor::Center, {0, 20}).Size(kCardWidth, kCardHeight);
    card.With<Button>(Look{"ui_panel", kCard, true});
    card.OnClick(&panel, &LocalAdPanel::OnClickAd);
    auto& art = card.Child("adArt").Anchored(Anchor::Top, {0, -90}).Size(460, 460);
    art.With<Image>(Look{"ui_circle", P::GIFT.WithAlpha(0.22f), false});
    art.Child("icon")
        .Anchored(Anchor::Center)
        .Size(300, 300)
        .With<Image>(Look{rewarded ? "gift" : "diamond", Color::white(), false});
    auto& headline = card.Child("lbHeadline").Anchored(Anchor::TopStretch, {0, -600}).Height(110);
    headline.Margins(60, 0, 60, 0);
    headline.With<Label>(Font::LatinBold, 70, P::WHITE, Text("ad_standin_headline", "Play every song"));
    headline.Get<Label>().minFontSize = 40;
    headline.Get<Label>().raycastTarget = false;
    auto& status = card.Child("lbStatus").Anchored(Anchor::TopStretch, {0, -730}).Height(200);
    status.Margins(60, 0, 60, 0);
    status.With<Label>(Font::Latin, 46, Color::FromRGB(0xc9cfe0), "");
    status.Get<Label>().wrap = true;
    status.Get<Label>().minFontSize = 30;
    status.Get<Label>().raycastTarget = false;
    panel.lbStatus = &status.Get<Label>();
    // The video's progress along the card's foot.
    auto& track = card.Child("adProgress").Anchored(Anchor::BottomStretch, {0, 70}).Height(16);
    track.Margins(60, 0, 60, 0);
    track.With<Image>(Look{"ui_pill", Color::FromRGB(0xffffff, 0.16f), false});
    auto& fill = track.Child("adProgressFill").Anchored(Anchor::LeftStretch).Width(0);
    fill.With<Image>(Look{"ui_pill", P::GOLD, false});
    panel.progressFill = &fill;
    // The track has a margin of 60 on both sides, so a full bar is 900 - 120 = 780 wide.
    panel.progressWidth = kCardWidth - 120;
    panel.totalSeconds_ = seconds;
    panel.lbStatus->SetText(rewarded ? Text("ad_standin_watch", "Watch to the end to earn your reward")
                                     : Text("ad_standin_interstitial", "Your game continues in a moment"));

    // Needs lbCountdown, progressFill and totalSeconds_ from above. This first call writes the
    // number whatever it is, as shownSeconds_ starts at -1.
    panel.ShowSeconds();
    root.Get<UICanvas>().LayOut();
    return panel;
}

// The bar is resized on each call, but the label is set only when the whole number changes. With 6
// of 15 seconds left the bar is 780 * (1 - 0.4) = 468 wide. A total of 0 skips the division.
void LocalAdPanel::ShowSeconds() {
    if (progressFill && totalSeconds_ > 0)
        progressFill->Width(progressWidth * std::clamp(1 - secondsLeft_ / totalSeconds_, 0.0f, 1.0f));
    // Rounded up, so 0.2 seconds left still shows 1 and 0 appears only when the time is over.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft_)));
    if (seconds == shownSeconds_ || !lbCountdown) return;
    shownSeconds_ = seconds;
    lbCountdown->SetText(std::to_string(seconds));
}

void LocalAdPanel::Update() {
    // A pause holds both the countdown and the delay before closing.
    if (closed_ || (owner_ && owner_->paused())) return;
    const float dt = world().time().unscaledDeltaTime;
    if (!finished_) {
        secondsLeft_ -= dt;
        ShowSeconds();
        if (secondsLeft_ <= 0) {
            finished_ = true;
            // The delay starts counting in the next frame because of the return below; without an
            // owner it is 0 and that frame closes the panel.
            closeIn_ = owner_ ? owner_->closeAfterEndSeconds : 0;
            if (rewarded_ && lbStatus) lbStatus->SetText(Text("ad_standin_rewarded", "Reward earned"));
            if (owner_) owner_->OnPanelFinished(rewarded_);
        }
        return;
    }
    closeIn_ -= dt;
    if (closeIn_ <= 0) Close();
}

// Taken away without a close (the World ending): the service forgets it without raising anything.
void LocalAdPanel::OnDestroy() {
    // Close empties owner_ first, so this acts only on a panel destroyed some other way, and it
    // leaves the owner's link to a different panel alone.
    if (owner_ && owner_->panel_ == this) owner_->panel_ = nullptr;
    owner_ = nullptr;
}

void LocalAdPanel::OnClickClose() {
    Close();
}

void LocalAdPanel::OnClickAd() {
    if (owner_ && !closed_) owner_->OnPanelClicked();
}

// Takes effect once, even if the button and the timer both ask for it. owner_ is emptied before
// Destroy so that OnDestroy finds nothing to detach, and the owner is told last, through the local
// copy.
void LocalAdPanel::Close() {
    if (closed_) return;
    closed_ = true;
    LocalAdMediation* owner = owner_;
    owner_ = nullptr;
    world().Destroy(&gameObject());
    if (owner) owner->OnPanelClosed();
}

}  // namespace Platform
