#pragma once
// One hearts offer of the shop page: how many lives it grants (the bonus included once drawn), its
// bonus in percent, its price in diamonds and its id for the reports. The buy button tells whoever
// listens to OnLifeItemClicked; the page decides whether the player can pay.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewLivesExchangeItem : public Platform::Behaviour {
public:
    int32_t originalValue = 0;
    int32_t bonusValue = 0;
    int32_t price = 0;
    std::string skuID;

    Platform::Label* lblRubyPrice = nullptr;
    Platform::Label* lblEnergySupply = nullptr;  // the plain amount, shown without a bonus
    Platform::GameObject* bonusField = nullptr;  // the bonus block: old amount, new amount, caption
    Platform::Label* lblOldPrice = nullptr;
    Platform::Label* currentPriePrice = nullptr;
    Platform::Label* bonuslebel = nullptr;

    std::function<void(NewLivesExchangeItem&)> OnLifeItemClicked;

    // Draws the offer; with a bonus, originalValue becomes the amount granted.
    void InitUI();
    // The buy button.
    void BuyEnergySupply();

protected:
    // The plain amount's text: the page shows the number alone, the shop screen puts "x" before it.
    virtual std::string PlainAmountText() const;
};

}  // namespace Vantu::Keyfall
