#pragma once
// The cloud backend's identifier of the logged-in player, set by every successful backend login.
#include <string>

namespace Vantu::Framework::PlatformServices::Playfab {

struct PlayfabManager {
    static inline std::string PlayfabId;
};

}  // namespace Vantu::Framework::PlatformServices::Playfab
