#pragma once
// "The device has a network connection". The backend installs the system's answer; tests install
// their own. Without a provider the device counts as connected.
#include <functional>

namespace Platform {

class Reachability {
public:
    static bool IsReachable();
    static void SetProvider(std::function<bool()> provider);
};

}  // namespace Platform
