#pragma once
// The player's social profile: name and picture, filled by two graph requests after a social login.
#include <cstdint>
#include <string>
#include <vector>

namespace Vantu::Keyfall {

struct FbProfile {
    std::string name;
    std::string dp;                  // the picture's look name, once made
    std::vector<uint8_t> dpTexture;  // the picture's bytes
    bool dpProcessingDone = false;
};

}  // namespace Vantu::Keyfall
