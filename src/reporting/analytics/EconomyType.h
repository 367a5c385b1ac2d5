#pragma once
// Which currency. Reported by member name.
#include <string_view>

namespace Vantu::Utils {

enum class EconomyType {
    Heart = 0,
    Diamond = 1,
};

constexpr std::string_view NameOf(EconomyType type) {
    switch (type) {
        case EconomyType::Heart:
            return "Heart";
        case EconomyType::Diamond:
            return "Diamond";
    }
    return "Unknown";
}

}  // namespace Vantu::Utils
