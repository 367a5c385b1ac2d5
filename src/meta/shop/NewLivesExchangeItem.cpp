/*
 * Fills in one lives offer of the shop, with or without a bonus, and hands a click on it to
 * OnLifeItemClicked. InitUI leaves the final amount in originalValue, which the click then
 * reports.
 */
#include "meta/shop/NewLivesExchangeItem.h"

#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedText.h"
#include "core/localization/TextKeys.h"
#include "meta/shop/ShopRules.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

void NewLivesExchangeItem::InitUI() {
    // A bonus that rounds to nothing (2% of 12) is no bonus: the offer shows its plain amount.
    const bool hasBonus = bonusValue != 0 && ShopRules::WithBonus(originalValue, bonusValue) != originalValue;
    // The plain label and the bonus field exclude each other, so one of them is hidden.
    if (lblEnergySupply) lblEnergySupply->gameObject().SetActive(!hasBonus);
    if (bonusField) bonusField->SetActive(hasBonus);
    if (hasBonus) {
        if (bonuslebel) {
            const auto format = Utils::LocalizationManager::GetTranslation(Utils::TextKeys::BONUS);
            bonuslebel->SetText(
                Utils::LocalizedText::Format(format, {std::to_string(bonusValue)}).value_or(format));
        }
        if (lblOldPrice) lblOldPrice->SetText(std::to_string(originalValue));
        // The old amount is already on its label, so the raised one can replace it. Running InitUI
        // again without resetting originalValue would add the bonus on top of the raised amount.
        originalValue = ShopRules::WithBonus(originalValue, bonusValue);
        if (currentPriePrice) currentPriePrice->SetText(std::to_string(originalValue));
    } else if (lblEnergySupply) {
        // Virtual, so LivesExchangeItem can write 12 as "x12".
        lblEnergySupply->SetText(PlainAmountText());
    }
    if (lblRubyPrice) lblRubyPrice->SetText("x" + std::to_string(price));
}

std::string NewLivesExchangeItem::PlainAmountText() const {
    return std::to_string(originalValue);
}

void NewLivesExchangeItem::BuyEnergySupply() {
    Utils::AnalyticsHelper::Instance().LogStoreItemClick(originalValue, skuID);
    if (OnLifeItemClicked) OnLifeItemClicked(*this);
}

}  // namespace Vantu::Keyfall
