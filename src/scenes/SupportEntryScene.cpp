/*
 * Builds the settings' support row under the given rectangle: a card with a question mark on the
 * left and a button on the right. The row object carries the support component, and pressing the
 * button makes it start the mail request. The caller gets pointers to the row, the button and that
 * component, all belonging to the scene objects.
 */
#include "scenes/SupportEntryScene.h"

#include "core/localization/TextKeys.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "reporting/support/UiSupportControll.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"

using namespace Platform;
using Vantu::Keyfall::PopupFrame;
using Vantu::Keyfall::SceneTexts;
namespace Keys = Vantu::Utils::TextKeys;
namespace P = Platform::Palette;

SupportEntryRefs SupportEntryScene::Build(RectTransform& parent) {
    SupportEntryRefs refs;
    // A settings row like the others: a white card, the button filled on its right.
    auto& root = parent.Child("support").Anchored(Anchor::TopStretch).Height(HEIGHT);
    root.With<Image>(Look{"ui_card", P::PANEL, false});
    refs.root = &root;
    refs.support = &root.gameObject().AddComponent<Vantu::Keyfall::UiSupportControll>();

    auto& icon = root.Child("icon").Anchored(Anchor::Left, {40, 0}).Pivot({0, 0.5f}).Size(110, 110);
    icon.With<Image>(Look{"ui_circle", P::BLUE.WithAlpha(0.14f), false});
    auto& mark = icon.Child("lbMark").Anchored(Anchor::Stretch);
    mark.With<Label>(Font::LatinBold, 64, P::BLUE, "?");
    mark.Get<Label>().raycastTarget = false;

    auto& button = root.Child("btnSupport").Anchored(Anchor::Right, {-40, 0}).Pivot({1, 0.5f}).Size(560, 120);
    button.With<Button>(PopupFrame::PrimaryButton());
    auto& caption = button.Child("lbCaption").Anchored(Anchor::Stretch).Margins(30, 0, 30, 0);
    caption.With<Label>(Font::LatinBold, 48, P::WHITE, SceneTexts::Get(Keys::BTN_CONTACT_SUPPORT));
    caption.Get<Label>().minFontSize = 30;
    // Touches on the caption should reach the button.
    caption.Get<Label>().raycastTarget = false;
    refs.button = &button.Get<Button>();
    // Captures a copy of the component pointer, because `refs` is a local that is gone once Build
    // returns.
    button.OnClick([support = refs.support] { support->sendEMailToSingleRecipient(); });
    return refs;
}
