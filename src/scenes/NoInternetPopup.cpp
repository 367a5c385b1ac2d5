#include "scenes/NoInternetPopup.h"

#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

void NoInternetPopupController::OnSet(const SceneData& data) {
    if (auto* retry = std::any_cast<std::function<void()>>(&data)) retry_ = *retry;
}

void NoInternetPopupController::OnClickRetry() {
    auto retry = retry_;
    if (stack()) stack()->Close();
    if (retry) retry();
}

NoInternetPopupController* NoInternetPopup::Build(SceneBuild& build) {
    auto& panel = build.root.Child("panel").Anchored(Anchor::Center).Size(860, 620);
    panel.With<Image>(Look{"ui_panel", P::PANEL});
    auto& controller = build.root.gameObject().AddComponent<NoInternetPopupController>();
    auto& icon = panel.Child("icon").Anchored(Anchor::Top, {0, -60}).Size(130, 130);
    icon.With<Image>(Look{"ui_circle", P::RED_BOTTOM, false});
    auto& mark = icon.Child("lbMark").Anchored(Anchor::Stretch);
    mark.With<Label>(Font::LatinBold, 96, P::WHITE, "!");
    auto& message = panel.Child("lbMessage").Anchored(Anchor::Center, {0, 10}).Size(740, 190);
    message.With<Label>(Font::Latin, 50, P::TEXT_DARK, SceneTexts::Get("lb_no_internet"));
    message.Get<Label>().wrap = true;
    message.Get<Label>().minFontSize = 32;
    auto& button = panel.Child("retryButton").Anchored(Anchor::Bottom, {0, 60}).Size(520, 140);
    button.With<Button>(Look{"ui_card", P::BLUE})
        .OnClick(&controller, &NoInternetPopupController::OnClickRetry);
    auto& caption = button.Child("lbCaption").Anchored(Anchor::Stretch).Margins(30, 0, 30, 0);
    caption.With<Label>(Font::LatinBold, 54, P::WHITE, SceneTexts::Get("btn_retry"));
    caption.Get<Label>().minFontSize = 34;
    caption.Get<Label>().raycastTarget = false;
    return &controller;
}

}  // namespace Vantu::Keyfall
