// The in-house advertisement: a picture that is the advertisement itself (touching it opens the link),
// the message under it, a "find out more" button doing the same, and a close button in the corner.
#include "core/localization/TextKeys.h"
#include "meta/ads/AdsPopUpController.h"
#include "platform/render/Palette.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/AdScenes.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kHeight = 1300;
constexpr float kPicture = 720;
constexpr float kCloseSize = 96;
}  // namespace

// The root comes from the caller, so unlike the template popups this builder neither names it nor
// adds a canvas or a dim layer. The controller is attached first because the picture, the message
// and the buttons are wired to it, and it is also the return value.
SceneController* AdScenes::BuildAdsPopup(SceneBuild& build) {
    auto& popup = build.root.gameObject().AddComponent<AdsPopUpController>();
    RectTransform& panel = *PopupFrame::Panel(build.root, kHeight).panel;
    auto& picture = panel.Child("image")
                        .Anchored(Anchor::Top, {0, -PopupFrame::MARGIN})
                        .Size(PopupFrame::PANEL_WIDTH - 2 * PopupFrame::MARGIN, kPicture);
    picture.With<Button>(Look{"ui_card", P::PANEL_SOFT, true})
        .OnClick(&popup, &AdsPopUpController::OnClickAd);
    picture.Child("placeholder")
        .Anchored(Anchor::Center)
        .Size(260, 260)
        .With<Image>(Look{"gift", P::GIFT.WithAlpha(0.35f), false});
    // Fetched after With<Button>, whose Look supplies the image. The controller thus holds the
    // same image that takes the touches.
    popup.image = &picture.Get<Image>();
    // The offset adds up what lies above: the margin, the picture's 720 and a gap of 36. The text
    // is empty here; the controller receives the label through lbMessage.
    auto& message = PopupFrame::Message(panel, "", PopupFrame::MARGIN + kPicture + 36, 190);
    message.Get<Label>().color = P::TEXT_DARK;
    message.Bind(popup.lbMessage);

    auto& row = PopupFrame::ButtonRow(panel);
    row.Margins(PopupFrame::MARGIN + 100, 0, PopupFrame::MARGIN + 100, 0);
    PopupFrame::AddButton(row, "linkButton", SceneTexts::Get(Utils::TextKeys::BTN_FIND_OUT_MORE), true)
        .OnClick(&popup, &AdsPopUpController::OnClickAd);

    auto& close =
        panel.Child("closeButton").Anchored(Anchor::TopRight, {-20, -20}).Size(kCloseSize, kCloseSize);
    close.With<Button>(Look{"ui_circle", Color::FromRGB(0x1a1c26, 0.55f), true})
        .OnClick(&popup, &AdsPopUpController::OnClickClose);
    auto& cross = close.Child("lbClose").Anchored(Anchor::Stretch);
    cross.With<Label>(Font::LatinBold, 60, P::WHITE, "\u00d7");
    // The cross covers the whole 96 by 96 button, so touches would stop at the label if it
    // accepted them.
    cross.Get<Label>().raycastTarget = false;
    return &popup;
}

}  // namespace Vantu::Keyfall
