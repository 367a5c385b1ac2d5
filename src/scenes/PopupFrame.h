#pragma once
// The one look of every popup: a centred rounded panel over the dimmed screen, its title on top, a
// message under it, and a row of at most two buttons at the bottom, the primary one filled blue and on
// the right. Builders of popups call these and bind what they return.
//
//   PopupPanel p = PopupFrame::Panel(root, 640);                 // panel + shadow (+ dim if asked)
//   PopupFrame::Title(p.panel, TextTable::Shared().Get("pu_quit_title"));
//   auto& row = PopupFrame::ButtonRow(p.panel);
//   PopupFrame::AddButton(row, "noButton", "Quit", false).OnClick(...);
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Look.h"

namespace Platform {
class Label;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

struct PopupPanel {
    Platform::RectTransform* panel = nullptr;
};

class PopupFrame {
public:
    static constexpr float PANEL_WIDTH = 880;
    static constexpr float MARGIN = 60;
    static constexpr float TITLE_HEIGHT = 84;
    static constexpr float BUTTON_HEIGHT = 132;
    static constexpr float BUTTON_GAP = 32;
    static constexpr float TITLE_SIZE = 66;
    static constexpr float MESSAGE_SIZE = 48;
    static constexpr float BUTTON_TEXT_SIZE = 52;

    static const Platform::Look& PrimaryButton();
    static const Platform::Look& SecondaryButton();

    // A full-screen dim that takes touches (template popups; the stack dims framework popups itself).
    static void Dim(Platform::RectTransform& root);
    // The panel, centred, `height` tall, with its soft shadow.
    static PopupPanel Panel(Platform::RectTransform& root, float height);
    // A round badge at the panel's top with a look inside (a heart, a crown, ...).
    static Platform::RectTransform& Badge(Platform::RectTransform& panel, const std::string& icon,
                                          Platform::Color tint);
    // The title under the top margin (below a badge when `belowBadge`).
    static Platform::RectTransform& Title(Platform::RectTransform& panel, const std::string& text,
                                          bool belowBadge = false);
    // The message between the title and the buttons: wrapped, shrinking to fit.
    static Platform::RectTransform& Message(Platform::RectTransform& panel, const std::string& text,
                                            float top, float height);
    // The message of a popup with a badge, a title and one row of buttons: all the room between the
    // title and the buttons of a panel `panelHeight` tall.
    static Platform::RectTransform& MessageUnderBadgedTitle(Platform::RectTransform& panel,
                                                            const std::string& text, float panelHeight);
    static Platform::RectTransform& ButtonRow(Platform::RectTransform& panel);
    // A pill button with its caption in a child named `captionName` (after the field it is bound
    // to, when one is); `caption` receives the label.
    static Platform::RectTransform& AddButton(Platform::RectTransform& row, const std::string& name,
                                              const std::string& text, bool primary,
                                              Platform::Label** caption = nullptr,
                                              const std::string& captionName = "lbCaption");
};

}  // namespace Vantu::Keyfall
