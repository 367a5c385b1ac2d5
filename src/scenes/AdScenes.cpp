/*
 * Builds two notice popups of the same shape: a dimmed full-screen root, a panel of one shared
 * height, a badge, a title, a message and a single OK button. They differ in their texts, in the
 * badge and in how OK closes them: the first goes through a controller added to its root, the
 * second has no controller and asks the popup manager directly. Each builder returns the root's
 * game object.
 */
#include "scenes/AdScenes.h"

#include <string>

#include "core/localization/TextKeys.h"
#include "meta/continue/NoAdsPopupController.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/PopupName.h"
#include "meta/navigation/ProjectConstants.h"
#include "platform/render/Palette.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "scenes/ContinuePopupScene.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kNoticeHeight = 760;

// The object takes its name from the PopupName value, so the name in the scene cannot drift from
// the one the code uses.
RectTransform& PopupRoot(RectTransform& parent, PopupName name) {
    auto& root = parent.Child(std::string(ToString(name))).Anchored(Anchor::Stretch).With<UICanvas>();
    PopupFrame::Dim(root);
    return root;
}
}  // namespace

GameObject& AdScenes::BuildNoAdsPopup(RectTransform& parent) {
    auto& root = PopupRoot(parent, PopupName::NoAdsPopup);
    auto& popup = root.gameObject().AddComponent<NoAdsPopupController>();
    RectTransform& panel = *PopupFrame::Panel(root, kNoticeHeight).panel;
    PopupFrame::Badge(panel, "gift", P::SLATE);
    PopupFrame::Title(panel, SceneTexts::Get(Utils::TextKeys::PU_NO_ADS_TITLE), true);
    PopupFrame::MessageUnderBadgedTitle(panel, SceneTexts::Get(Utils::TextKeys::LB_NO_ADS), kNoticeHeight);
    auto& row = PopupFrame::ButtonRow(panel);
    // One button alone: 140 more than the margin on each side keeps it from spanning the panel.
    row.Margins(PopupFrame::MARGIN + 140, 0, PopupFrame::MARGIN + 140, 0);
    PopupFrame::AddButton(row, "okButton", SceneTexts::Get(Utils::TextKeys::BTN_OK), true)
        .OnClick(&popup, &NoAdsPopupController::closePopUp);
    return root.gameObject();
}

GameObject& AdScenes::BuildAdsOverPopup(RectTransform& parent) {
    auto& root = PopupRoot(parent, PopupName::AdsOverPopup);
    RectTransform& panel = *PopupFrame::Panel(root, kNoticeHeight).panel;
    PopupFrame::Badge(panel, "gift", P::GIFT);
    PopupFrame::Title(panel, SceneTexts::Get(Utils::TextKeys::PU_ADS_OVER_TITLE), true);
    PopupFrame::MessageUnderBadgedTitle(panel, SceneTexts::Get(Utils::TextKeys::LB_SURPRISE_ADS_OVER),
                                        kNoticeHeight);
    auto& row = PopupFrame::ButtonRow(panel);
    row.Margins(PopupFrame::MARGIN + 140, 0, PopupFrame::MARGIN + 140, 0);
    PopupFrame::AddButton(row, "okButton", SceneTexts::Get(Utils::TextKeys::BTN_OK), true).OnClick([] {
        // The manager is looked up at the press, not when the popup is built, and a press without
        // one does nothing.
        if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
    });
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
