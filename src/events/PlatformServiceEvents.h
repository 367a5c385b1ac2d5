#pragma once
// Names dispatched through EventManager<> by the platform services.
#include <string_view>

namespace Vantu::Framework::Events {

struct PlatformServiceEvents {
    // After every successful login.
    static constexpr std::string_view BASE_AUTH_COMPLETE = "PlatformServiceEvents_BASE_AUTH_COMPLETE";
};

}  // namespace Vantu::Framework::Events
