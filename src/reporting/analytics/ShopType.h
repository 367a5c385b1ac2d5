/*
 * Turns a shop page into the text that reports carry, with "Unknown" for a value outside the
 * three.
 */
#pragma once
// Which shop page. Reported by member name.
#include <string_view>

namespace Vantu::Utils {

enum class ShopType {
    HeartShop = 0,
    DiamondShop = 1,
    Subscription = 2,
};

constexpr std::string_view NameOf(ShopType type) {
    switch (type) {
        case ShopType::HeartShop:
            return "HeartShop";
        case ShopType::DiamondShop:
            return "DiamondShop";
        case ShopType::Subscription:
            return "Subscription";
    }
    return "Unknown";
}

}  // namespace Vantu::Utils
