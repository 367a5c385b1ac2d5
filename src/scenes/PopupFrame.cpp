/*
 * Builds the shared parts of a popup as children of a RectTransform the caller passes in. The dim
 * comes first, then the panel with its shadow; badge, title, message and button row hang from the
 * panel, and AddButton hangs buttons from the row. Nothing is remembered between calls, so the
 * vertical places agree only because Title and MessageUnderBadgedTitle repeat the same sums of
 * constants.
 */
#include "scenes/PopupFrame.h"

#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kBadgeSize = 150;
constexpr float kShadowSpread = 36;  // the shadow's look has its box this far inside its edges
}  // namespace

const Look& PopupFrame::PrimaryButton() {
    static const Look look{"ui_pill", P::START_BOTTOM, true};
    return look;
}

const Look& PopupFrame::SecondaryButton() {
    static const Look look{"ui_pill", P::PANEL_SOFT, true};
    return look;
}

void PopupFrame::Dim(RectTransform& root) {
    root.Child("popupShield").Anchored(Anchor::Stretch).With<Image>(Look{"white", P::DIM, true});
}

PopupPanel PopupFrame::Panel(RectTransform& root, float height) {
    // The shadow is made before the panel so that it lies under it. It grows by 36 on each side,
    // to 952 for the width of 880, so the box inside its picture matches the panel, and it sits 14
    // lower.
    root.Child("panelShadow")
        .Anchored(Anchor::Center, {0, -14})
        .Size(PANEL_WIDTH + 2 * kShadowSpread, height + 2 * kShadowSpread)
        .With<Image>(Look{"ui_shadow", Color::white(), false});
    auto& panel = root.Child("panel").Anchored(Anchor::Center).Size(PANEL_WIDTH, height);
    panel.With<Image>(Look{"ui_panel", P::PANEL, true});
    return {&panel};
}

RectTransform& PopupFrame::Badge(RectTransform& panel, const std::string& icon, Color tint) {
    auto& badge = panel.Child("badge").Anchored(Anchor::Top, {0, -MARGIN + 10}).Size(kBadgeSize, kBadgeSize);
    badge.With<Image>(Look{"ui_circle", tint.WithAlpha(0.16f), false});
    badge.Child("icon")
        .Anchored(Anchor::Center)
        .Size(kBadgeSize * 0.62f, kBadgeSize * 0.62f)
        .With<Image>(Look{icon, Color::white(), false});
    return badge;
}

RectTransform& PopupFrame::Title(RectTransform& panel, const std::string& text, bool belowBadge) {
    // Below a badge the title starts at 60 - 10 + 150 + 24 = 224: the badge's top at 50, its
    // height, and a gap of 24.
    float top = belowBadge ? MARGIN - 10 + kBadgeSize + 24 : MARGIN;
    auto& title = panel.Child("lbTitle").Anchored(Anchor::TopStretch, {0, -top}).Height(TITLE_HEIGHT);
    title.Margins(MARGIN, 0, MARGIN, 0);
    title.With<Label>(Font::LatinBold, TITLE_SIZE, P::TEXT_DARK, text);
    title.Get<Label>().minFontSize = 44;
    return title;
}

RectTransform& PopupFrame::Message(RectTransform& panel, const std::string& text, float top, float height) {
    auto& message = panel.Child("lbMessage").Anchored(Anchor::TopStretch, {0, -top}).Height(height);
    message.Margins(MARGIN, 0, MARGIN, 0);
    message.With<Label>(Font::Latin, MESSAGE_SIZE, P::TEXT_MUTED, text);
    auto& label = message.Get<Label>();
    label.wrap = true;
    label.minFontSize = 34;
    return message;
}

RectTransform& PopupFrame::MessageUnderBadgedTitle(RectTransform& panel, const std::string& text,
                                                   float panelHeight) {
    // Title's 224 plus its height of 84 and a gap of 16 gives 324, so a change to the sum in Title
    // must be repeated here. A panel 640 tall leaves 640 - 324 - 60 - 132 - 32 = 92 for the text;
    // panelHeight has to exceed 548 to leave any room.
    const float top = MARGIN - 10 + kBadgeSize + 24 + TITLE_HEIGHT + 16;
    const float height = panelHeight - top - MARGIN - BUTTON_HEIGHT - BUTTON_GAP;
    return Message(panel, text, top, height);
}

RectTransform& PopupFrame::ButtonRow(RectTransform& panel) {
    auto& row = panel.Child("buttonRow").Anchored(Anchor::BottomStretch, {0, MARGIN}).Height(BUTTON_HEIGHT);
    row.Margins(MARGIN, 0, MARGIN, 0);
    auto& group = row.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, BUTTON_GAP);
    // Buttons need no width of their own: they share 880 - 120 = 760, so two get (760 - 32) / 2 =
    // 364 each and a lone one takes it all.
    group.expandChildren = true;
    group.stretchAcross = true;
    return row;
}

RectTransform& PopupFrame::AddButton(RectTransform& row, const std::string& name, const std::string& text,
                                     bool primary, Label** caption, const std::string& captionName) {
    auto& button = row.Child(name).Height(BUTTON_HEIGHT);
    button.With<Button>(primary ? PrimaryButton() : SecondaryButton());
    auto& label = button.Child(captionName).Anchored(Anchor::Stretch).Margins(36, 0, 36, 0);
    label.With<Label>(Font::LatinBold, BUTTON_TEXT_SIZE, primary ? P::WHITE : P::TEXT_DARK, text);
    label.Get<Label>().minFontSize = 36;
    // The caption covers the whole height of the button, so it must not catch the touches meant
    // for the button.
    label.Get<Label>().raycastTarget = false;
    if (caption) *caption = &label.Get<Label>();
    return button;
}

}  // namespace Vantu::Keyfall
