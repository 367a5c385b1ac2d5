/*
 * Builds three popups out of PopupFrame's shared pieces and wires their buttons to controllers.
 * Each builder first adds its controller to the root, then creates the panel and its contents,
 * storing labels and buttons in the controller where it needs them later. The message box and the
 * general popup build into the root they are given and return the controller. The quit popup
 * creates its own root with canvas and dim under a parent and returns the object.
 */
#include "scenes/NavigationScenes.h"

#include "core/localization/TextKeys.h"
#include "meta/navigation/GeneralPopUpController.h"
#include "meta/navigation/MessageBoxController.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/navigation/QuitGamePopupController.h"
#include "platform/render/Palette.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UICanvas.h"
#include "scenes/PopupFrame.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;
using Scenes = ProjectConstants::Scenes;

namespace {
// Panel heights. The message areas are worked out from them, so a taller panel gives its extra
// room to the message.
constexpr float kMessageBoxHeight = 600;
constexpr float kQuitHeight = 760;
constexpr float kGeneralHeight = 700;
constexpr float kCloseSize = 96;

// Reads the text once, while the popup is being built; the labels get a plain string and not the
// key.
std::string Text(const char* key) {
    return TextTable::Shared().Get(key);
}
}  // namespace

// The controller comes first because the binds and the caption pointers below write straight into
// its fields.
SceneController* NavigationScenes::BuildMessageBox(SceneBuild& build) {
    auto& box = build.root.gameObject().AddComponent<MessageBoxController>();
    PopupPanel p = PopupFrame::Panel(build.root, kMessageBoxHeight);
    RectTransform& panel = *p.panel;
    // The message fills the panel above the buttons.
    float messageHeight = kMessageBoxHeight - 2 * PopupFrame::MARGIN - PopupFrame::BUTTON_HEIGHT - 48;
    // 600 - 2 * 60 - 132 - 48 leaves a message 300 tall, starting 60 below the panel's top. Bind
    // has to run before the next two lines, which go through box.lbMessage.
    PopupFrame::Message(panel, {}, PopupFrame::MARGIN, messageHeight).Bind(box.lbMessage);
    box.lbMessage->color = P::TEXT_DARK;
    box.lbMessage->fontSize = 54;
    // The row itself is bound as well as its buttons, so the controller can reach it as a whole.
    auto& row = PopupFrame::ButtonRow(panel).Bind(box.buttonRow);
    // The caption's label goes to box.lbNo, so the controller can replace the default close text;
    // the yes button does the same with lbYes.
    PopupFrame::AddButton(row, "noButton", Text(Utils::TextKeys::BTN_CLOSE), false, &box.lbNo, "lbNo")
        .Bind(box.noButton)
        .OnClick(&box, &MessageBoxController::OnNoButtonClicked);
    PopupFrame::AddButton(row, "yesButton", Text(Utils::TextKeys::BTN_OK), true, &box.lbYes, "lbYes")
        .Bind(box.yesButton)
        .OnClick(&box, &MessageBoxController::OnYesButtonClicked);
    return &box;
}

SceneController* NavigationScenes::BuildGeneralPopUp(SceneBuild& build) {
    auto& popup = build.root.gameObject().AddComponent<GeneralPopUpController>();
    PopupPanel p = PopupFrame::Panel(build.root, kGeneralHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Badge(panel, "diamond", P::GEM_DEEP);
    PopupFrame::Title(panel, Text(Utils::TextKeys::PU_NOTICE_TITLE), true);
    // Takes the same height as the Panel call above; a different value would size the message for
    // another panel and run it into the buttons.
    PopupFrame::MessageUnderBadgedTitle(panel, Text(Utils::TextKeys::LB_ADS_OVER), kGeneralHeight)
        .Bind(popup.lbMessage);
    auto& close =
        panel.Child("closeButton").Anchored(Anchor::TopRight, {-28, -28}).Size(kCloseSize, kCloseSize);
    close.With<Button>(Look{"ui_circle", P::PANEL_SOFT, true})
        .OnClick(&popup, &GeneralPopUpController::closePopUp);
    close.Child("lbClose")
        .Anchored(Anchor::Stretch)
        .With<Label>(Font::LatinBold, 64, P::TEXT_MUTED, "\u00d7");
    auto& row = PopupFrame::ButtonRow(panel);
    // Insets of 200 on both sides leave 880 - 400 = 480 for the single button, which would
    // otherwise stretch across the panel.
    row.Margins(PopupFrame::MARGIN + 140, 0, PopupFrame::MARGIN + 140, 0);
    PopupFrame::AddButton(row, "okButton", Text(Utils::TextKeys::BTN_OK), true)
        .OnClick(&popup, &GeneralPopUpController::OnClickOK);
    return &popup;
}

// The filled primary button is the one that keeps playing; quitting is the plain one.
GameObject& NavigationScenes::BuildQuitGamePopUp(RectTransform& parent) {
    auto& root = parent.Child("QuitGamePopUp").Anchored(Anchor::Stretch).With<UICanvas>();
    auto& quit = root.gameObject().AddComponent<QuitGamePopupController>();
    PopupFrame::Dim(root);
    PopupPanel p = PopupFrame::Panel(root, kQuitHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Badge(panel, "heart", P::HEART);
    PopupFrame::Title(panel, Text(Utils::TextKeys::PU_QUIT_TITLE), true);
    PopupFrame::MessageUnderBadgedTitle(panel, Text(Utils::TextKeys::PU_QUIT_MESSAGE), kQuitHeight);
    auto& row = PopupFrame::ButtonRow(panel);
    PopupFrame::AddButton(row, "quitButton", Text(Utils::TextKeys::BTN_QUIT), false)
        .OnClick(&quit, &QuitGamePopupController::OnQuitGame);
    PopupFrame::AddButton(row, "playButton", Text(Utils::TextKeys::BTN_PLAY), true)
        .OnClick(&quit, &QuitGamePopupController::OnClickPlay);
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
