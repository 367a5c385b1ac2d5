#pragma once
// The in-house advertisement the home screen may show at start (from the game configuration).
#include <string>

namespace Vantu::Keyfall {

struct AdsPopUpModel {
    std::string message;
    std::string imageUrl;
    std::string linkUrl;
};

}  // namespace Vantu::Keyfall
