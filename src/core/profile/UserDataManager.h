#pragma once
// Comparing and merging two copies of the player's record (the cloud's and the device's).
#include <optional>

#include "core/profile/UserDataModel.h"

namespace Vantu::Keyfall {

class UserDataManager {
public:
    // A record with 1 in `diamond`, `stars`, `crowns` and `life` where the two copies differ in that
    // field (0 where they agree), or nothing when all four agree. No other field is compared.
    static std::optional<UserDataModel> CompareModels(const UserDataModel& cloud,
                                                      const UserDataModel& device);

    // The fields that only ever grow, gathered from both copies into `chosen`: bought songs, collected
    // rewards, and per song the best score, stars and crowns. Whatever copy wins, nothing of these is
    // lost. Songs keep the chosen copy's order; the other's new ones follow in theirs.
    static void MergeGrowingFields(UserDataModel& chosen, const UserDataModel& other);
};

}  // namespace Vantu::Keyfall
