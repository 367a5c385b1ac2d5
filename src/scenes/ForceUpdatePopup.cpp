/*
 * Builds the update popup with its badge, title, message and single button, and gives the
 * controller behind that button its store addresses; no button to close the popup is added.
 */
#include "scenes/ForceUpdatePopup.h"

#include "meta/landing/ForceUpdateController.h"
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
constexpr float kHeight = 720;
}  // namespace

GameObject& ForceUpdatePopup::Build(RectTransform& parent) {
    auto& root = parent.Child(std::string(ToString(PopupName::ForceUpdate)))
                     .Anchored(Anchor::Stretch)
                     .With<UICanvas>();
    auto& update = root.gameObject().AddComponent<ForceUpdateController>();
    // Both addresses are set on every platform; nothing here chooses between them.
    update.PlayStoreURL = PLAY_STORE_URL;
    update.iOSStoreURL = IOS_STORE_URL;
    PopupFrame::Dim(root);
    PopupPanel p = PopupFrame::Panel(root, kHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Badge(panel, "star_full", P::GOLD);
    PopupFrame::Title(panel, SceneTexts::Get("lb_update_title"), true);
    // The height must be the one given to the panel, since the message is laid out from it.
    PopupFrame::MessageUnderBadgedTitle(panel, SceneTexts::Get("lb_update_message"), kHeight);
    auto& row = PopupFrame::ButtonRow(panel);
    // The button's only action is the controller's method, so the addresses have to be in place by
    // the time it can be pressed.
    PopupFrame::AddButton(row, "updateButton", SceneTexts::Get("btn_update"), true)
        .OnClick(&update, &ForceUpdateController::OnClickUpdate);
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
