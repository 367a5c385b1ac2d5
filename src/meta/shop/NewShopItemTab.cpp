/*
 * Passes a click to the callback shared by all sub-tabs and changes nothing itself; the look
 * changes in UpdateChange, which each sub-tab needs called with the clicked one.
 */
#include "meta/shop/NewShopItemTab.h"

#include "platform/core/GameObject.h"
#include "platform/render/Palette.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void NewShopItemTab::ClickOnTab() {
    if (OnClickOnTab) OnClickOnTab(*this);
}

void NewShopItemTab::UpdateChange(const NewShopItemTab& clicked) {
    // Compared by address, so only the very object clicked switches on.
    isOn_ = &clicked == this;
    if (_tabOnState) _tabOnState->SetActive(isOn_);
    if (_responsbileTab) _responsbileTab->SetActive(isOn_);
    if (lbMessage) {
        lbMessage->font = isOn_ ? Platform::Font::LatinBold : Platform::Font::Latin;
        // The caption sits on the highlight while on.
        lbMessage->color = isOn_ ? Platform::Palette::WHITE : Platform::Palette::TEXT_DARK;
    }
}

}  // namespace Vantu::Keyfall
