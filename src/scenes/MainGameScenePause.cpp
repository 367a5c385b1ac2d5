// The pause panel of the game screen: its title, "resume" across the panel, and "restart" and "home"
// side by side under it.
#include "core/localization/TextKeys.h"
#include "gameplay/ports/BoardText.h"
#include "meta/game/PausePanel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "scenes/MainGameScene.h"
#include "scenes/PopupFrame.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace K = Utils::TextKeys;

namespace {
// Fits the title, the full-width resume row and the two-button row; resumeTop below is counted
// from this panel's top edge, so the height and that offset have to change together.
constexpr float kPanelHeight = 590;
}  // namespace

// The PausePanel component sits on the popup's root and receives all three clicks, so the buttons
// depend on that root staying alive. The root has its own canvas and dim because it is built as a
// template under a parent.
GameObject& MainGameScene::BuildPausePopup(RectTransform& parent) {
    auto& root = parent.Child(PausePanel::NAME).Anchored(Anchor::Stretch).With<UICanvas>();
    auto& pause = root.gameObject().AddComponent<PausePanel>();
    PopupFrame::Dim(root);
    PopupPanel p = PopupFrame::Panel(root, kPanelHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Title(panel, BoardText::Get(K::PAUSE_TITLE, "Paused"));
    // 60 + 84 + 70 = 214 units below the panel's top. With a 132 tall button the row ends at 346,
    // which leaves 244 of the 590 for the bottom row.
    const float resumeTop = PopupFrame::MARGIN + PopupFrame::TITLE_HEIGHT + 70;
    auto& resumeRow = panel.Child("resumeRow")
                          .Anchored(Anchor::TopStretch, {0, -resumeTop})
                          .Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0)
                          .Height(PopupFrame::BUTTON_HEIGHT);
    // The row holds one button, so the spacing of 0 has no effect; the two flags make that button
    // fill the row in both directions.
    auto& group = resumeRow.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 0.0f);
    group.expandChildren = true;
    group.stretchAcross = true;
    PopupFrame::AddButton(resumeRow, "resumeButton", BoardText::Get(K::PAUSE_RESUME, "Resume"), true)
        .OnClick(&pause, &PausePanel::Resume);
    auto& row = PopupFrame::ButtonRow(panel);
    PopupFrame::AddButton(row, "restartButton", BoardText::Get(K::PAUSE_RESTART, "Restart"), false)
        .OnClick(&pause, &PausePanel::Restart);
    PopupFrame::AddButton(row, "homeButton", BoardText::Get(K::PAUSE_HOME, "Home"), false)
        .OnClick(&pause, &PausePanel::Home);
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
