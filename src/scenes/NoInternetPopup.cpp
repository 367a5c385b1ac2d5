/*
 * Builds the popup shown without a connection and handles its single button. Build puts the
 * controller on the popup's own root and wires the button to OnClickRetry, which runs whatever
 * callback was stored in onRetry.
 */
#include "scenes/NoInternetPopup.h"

#include "meta/navigation/PopupManager.h"
#include "meta/navigation/PopupName.h"
#include "platform/render/Palette.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kHeight = 700;
}  // namespace

void NoInternetPopupController::OnClickRetry() {
    // Copied first because closing may destroy this controller along with onRetry; after
    // ClosePopup no member is touched.
    auto retry = onRetry;
    if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
    // Calling an empty std::function throws, so a popup without a callback just closes.
    if (retry) retry();
}

GameObject& NoInternetPopup::Build(RectTransform& parent) {
    auto& root = parent.Child(std::string(ToString(PopupName::noInternetPopup)))
                     .Anchored(Anchor::Stretch)
                     .With<UICanvas>();
    auto& controller = root.gameObject().AddComponent<NoInternetPopupController>();
    PopupFrame::Dim(root);
    PopupPanel p = PopupFrame::Panel(root, kHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Badge(panel, "wrong_marker", P::RED_BOTTOM);
    PopupFrame::Title(panel, SceneTexts::Get("pu_no_internet_title"), true);
    PopupFrame::MessageUnderBadgedTitle(panel, SceneTexts::Get("lb_no_internet"), kHeight);
    auto& row = PopupFrame::ButtonRow(panel);
    PopupFrame::AddButton(row, "retryButton", SceneTexts::Get("btn_retry"), true)
        .OnClick(&controller, &NoInternetPopupController::OnClickRetry);
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
