/*
 * Builds the language popup as a tree of UI objects and wires it to its ChooseLanguagePopUp
 * component. Build sizes the panel from the number of supported languages, adds one BuildItem row
 * per language to the popup's list, and marks the current language last, since marking needs the
 * rows to be there. The closing callback keeps the language the popup opened in, closes the scene
 * first, and opens the landing screen again only if the shared text table has moved to another
 * language.
 */
#include "scenes/LanguagePopupScene.h"

#include <memory>
#include <string>

#include "core/localization/ChooseLanguageItemView.h"
#include "core/localization/ChooseLanguagePopUp.h"
#include "core/startup/NewGameInitializer.h"
#include "meta/navigation/ProjectConstants.h"
#include "platform/render/Palette.h"
#include "platform/scenes/SceneController.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextTable.h"
#include "scenes/FittedLabel.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;
using Utils::ChooseLanguageItemView;
using Utils::ChooseLanguagePopUp;

namespace {
constexpr float kMark = 60;

// The height follows the row count, so one more language makes the panel 154 taller: three rows
// take 3 * 132 + 2 * 22 = 440 between the fixed parts. The 40 above the list and the 48 below it
// come back as 88 in Build's list height; change them together.
float PanelHeight() {
    const float rows = static_cast<float>(NewGameInitializer::SUPPORTED_LANGUAGES.size());
    return 2 * PopupFrame::MARGIN + PopupFrame::TITLE_HEIGHT + 40 + rows * LanguagePopupScene::ROW_HEIGHT +
           (rows - 1) * LanguagePopupScene::ROW_GAP + 48 + PopupFrame::BUTTON_HEIGHT;
}

ChooseLanguageItemView& BuildItem(RectTransform& list, const char* language) {
    std::string name = "item";
    name += language;
    auto& row = list.Child(name).Size(PopupFrame::PANEL_WIDTH - 2 * PopupFrame::MARGIN,
                                      LanguagePopupScene::ROW_HEIGHT);
    auto& item = row.gameObject().AddComponent<ChooseLanguageItemView>();
    item.language = language;
    row.With<Button>(Look{"ui_card", P::PANEL_SOFT, true}).Bind(item.btnChoose);
    // The right margin of 130 keeps the text clear of the mark: 50 from the edge, 60 for the mark,
    // 20 of air.
    auto& text = row.Child("lbLanguage").Anchored(Anchor::Stretch).Margins(50, 0, 130, 0);
    item.lbLanguage =
        &FittedLabel(text, Font::LatinBold, 50, P::TEXT_DARK, language, 34, TextAlignment::Left);
    // The label refuses touches so that they reach the row's button.
    item.lbLanguage->raycastTarget = false;
    // An empty ring on every other language, a filled one on the current one.
    auto& ring = row.Child("chooseLanuage").Anchored(Anchor::Right, {-50, 0}).Size(kMark, kMark);
    ring.With<Image>(Look{"ui_ring", P::TEXT_MUTED, false});
    item.chooseLanuage = &ring.gameObject();
    // The tick has the ring's place and size, so swapping one for the other moves nothing.
    auto& tick = row.Child("selected").Anchored(Anchor::Right, {-50, 0}).Size(kMark, kMark);
    tick.With<Image>(Look{"ui_circle", P::START_BOTTOM, false}).Bind(item.selected);
    tick.Child("dot")
        .Anchored(Anchor::Center)
        .Size(kMark * 0.4f, kMark * 0.4f)
        .With<Image>(Look{"ui_circle", P::WHITE, false});
    return item;
}
}  // namespace

SceneController* LanguagePopupScene::Build(SceneBuild& build) {
    auto& controller = build.root.gameObject().AddComponent<SceneController>();
    const float height = PanelHeight();
    RectTransform& panel = *PopupFrame::Panel(build.root, height).panel;
    auto& popup = panel.gameObject().AddComponent<ChooseLanguagePopUp>();
    PopupFrame::Title(panel, SceneTexts::Get("lb_choose_language"));
    auto& list = panel.Child("listLanguage")
                     .Anchored(Anchor::TopStretch, {0, -(PopupFrame::MARGIN + PopupFrame::TITLE_HEIGHT + 40)})
                     .Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0)
                     .Height(height - 2 * PopupFrame::MARGIN - PopupFrame::TITLE_HEIGHT - 88 -
                             PopupFrame::BUTTON_HEIGHT);
    list.With<LayoutGroup>(LayoutGroup::Axis::Vertical, ROW_GAP);
    for (const char* language : NewGameInitializer::SUPPORTED_LANGUAGES)
        popup.listLanguage.push_back(&BuildItem(list, language));

    // The language the popup opened in: closing after a change rebuilds the landing screen.
    auto openedIn = std::make_shared<std::string>(TextTable::Shared().language());
    // The stack is asked for at closing time, and without one nothing happens. The shared string
    // is a copy, so it keeps the old language after the text table changes.
    popup.closeTopScreen = [&controller, openedIn] {
        SceneStack* stack = controller.stack();
        if (!stack) return;
        stack->Close();
        if (TextTable::Shared().language() != *openedIn)
            stack->Open(ProjectConstants::GetSceneName(ProjectConstants::Scenes::Landing), SETTINGS_PAGE);
    };
    auto& row = PopupFrame::ButtonRow(panel);
    row.Margins(PopupFrame::MARGIN + 140, 0, PopupFrame::MARGIN + 140, 0);
    PopupFrame::AddButton(row, "btnClose", SceneTexts::Get("btn_close"), true)
        .OnClick(&popup, &ChooseLanguagePopUp::ClosePopUp);
    popup.MarkLanguage(std::string(TextTable::Shared().language()));
    return &controller;
}

}  // namespace Vantu::Keyfall
