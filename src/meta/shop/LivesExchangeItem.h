#pragma once
// A hearts offer of the shop screen: the page's offer, its plain amount written "x" and the lives.
#include "meta/shop/NewLivesExchangeItem.h"

namespace Vantu::Keyfall {

class LivesExchangeItem : public NewLivesExchangeItem {
protected:
    std::string PlainAmountText() const override { return "x" + std::to_string(originalValue); }
};

}  // namespace Vantu::Keyfall
