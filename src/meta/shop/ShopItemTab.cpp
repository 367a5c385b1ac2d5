/*
 * Forwards a tab's click to the handler its screen installed and redraws the tab for the current
 * selection.
 */
#include "meta/shop/ShopItemTab.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void ShopItemTab::ClickOnTab() {
    if (OnClickOnTab) OnClickOnTab(*this);
}

void ShopItemTab::UpdateChange(const NewShopItemTab& clicked) {
    // Compared by address: handing the same clicked tab to each tab leaves just that one on.
    isOn_ = &clicked == this;
    if (_tabOnState) _tabOnState->SetActive(isOn_);
    if (_responsbileTab) _responsbileTab->SetActive(isOn_);
    if (lbMessage) {
        lbMessage->font = isOn_ ? Platform::Font::LatinBold : Platform::Font::Latin;
        lbMessage->color.a = isOn_ ? 1.0f : 0.5f;
    }
}

}  // namespace Vantu::Keyfall
