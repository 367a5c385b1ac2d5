#pragma once
// One leaderboard row's data: the player's place (0 for the first), name, picture address and totals
// as the board shows them.
#include <cstdint>
#include <string>

namespace Vantu::Keyfall {

struct Profile {
    int32_t level = 0;
    int32_t rank = 0;
    std::string profileName;
    std::string profileImageUrl;
    std::string starScore;
    std::string crownScore;
    std::string TotalScore;
};

}  // namespace Vantu::Keyfall
