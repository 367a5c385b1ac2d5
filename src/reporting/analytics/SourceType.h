/*
 * Turns a source into the exact text of its member's name, at compile time or run time, so reports
 * do not depend on the numbers.
 */
#pragma once
// Where currency came from. Reported by member name.
#include <string_view>

namespace Vantu::Utils {

enum class SourceType {
    Heart = 0,
    Diamond = 1,
    Subscription = 2,
    IAP = 3,
    RewardAd = 4,
    RewardDaily = 5,
    RewardGameOver = 6,
    GiftBox = 7,
};

constexpr std::string_view NameOf(SourceType type) {
    switch (type) {
        case SourceType::Heart:
            return "Heart";
        case SourceType::Diamond:
            return "Diamond";
        case SourceType::Subscription:
            return "Subscription";
        case SourceType::IAP:
            return "IAP";
        case SourceType::RewardAd:
            return "RewardAd";
        case SourceType::RewardDaily:
            return "RewardDaily";
        case SourceType::RewardGameOver:
            return "RewardGameOver";
        case SourceType::GiftBox:
            return "GiftBox";
    }
    // Reached only by a number cast to the enum that has no case, such as 8; a new member added
    // without one would end up here too.
    return "Unknown";
}

}  // namespace Vantu::Utils
