#pragma once
// A sub-tab of the shop screen. It answers its own screen's tabs only (its own OnClickOnTab), so a
// shop screen opened over the landing screen never switches the page underneath; and its caption
// fades instead of changing colour: the selected one fully opaque and bold, the others at half
// opacity.
#include <functional>

#include "meta/shop/NewShopItemTab.h"

namespace Vantu::Keyfall {

class ShopItemTab : public NewShopItemTab {
public:
    static inline std::function<void(ShopItemTab&)> OnClickOnTab;

    void ClickOnTab() override;
    void UpdateChange(const NewShopItemTab& clicked) override;
};

}  // namespace Vantu::Keyfall
