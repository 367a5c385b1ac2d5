/*
 * Lays out the support row from the card down to the button's text and hands back pointers to the
 * parts a page may need later. A click goes straight from the button to the mail component on the
 * card, so the page has no handler to connect.
 */
#include "scenes/SupportEntryScene.h"

#include "core/localization/TextKeys.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "reporting/support/UiSupportControll.h"
#include "scenes/FittedLabel.h"
#include "scenes/SceneTexts.h"

using namespace Platform;
using Vantu::Keyfall::FittedLabel;
using Vantu::Keyfall::SceneTexts;
namespace Keys = Vantu::Utils::TextKeys;
namespace P = Platform::Palette;

SupportEntryRefs SupportEntryScene::Build(RectTransform& parent) {
    SupportEntryRefs refs;
    // A settings row like the others: a white card, its caption on the left, the button on its right.
    auto& root = parent.Child("support").Anchored(Anchor::TopStretch).Height(HEIGHT);
    root.With<Image>(Look{"ui_card", P::PANEL, false});
    refs.root = &root;
    refs.support = &root.gameObject().AddComponent<Vantu::Keyfall::UiSupportControll>();

    // The right margin is 400 + 60 = 460. The button takes 400 and stands 30 in from the edge,
    // which leaves 30 between caption and button.
    auto& caption = root.Child("lbCaption").Anchored(Anchor::Stretch).Margins(40, 0, BUTTON_WIDTH + 60, 0);
    FittedLabel(caption, Font::LatinBold, 44, P::TEXT_DARK, SceneTexts::Get(Keys::LB_SETTING_SUPPORT), 28,
                TextAlignment::Left);

    auto& button = root.Child("btnSupport").Anchored(Anchor::Right, {-30, 0}).Size(BUTTON_WIDTH, 92);
    button.With<Button>(Look{"ui_pill", P::PANEL_SOFT});
    auto& text = button.Child("lbCaption").Anchored(Anchor::Stretch).Margins(20, 0, 20, 0);
    FittedLabel(text, Font::LatinBold, 38, P::TEXT_DARK, SceneTexts::Get(Keys::BTN_CONTACT_SUPPORT), 24);
    refs.button = &button.Get<Button>();
    // Captures a copy of the component pointer, because `refs` is a local that is gone once Build
    // returns.
    button.OnClick([support = refs.support] { support->sendEMailToSingleRecipient(); });
    return refs;
}
