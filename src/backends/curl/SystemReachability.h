#pragma once
// The device's answer to "is there a network connection": some interface other than loopback is
// up, running and has an address.
namespace Backends {

class SystemReachability {
public:
    static bool IsReachable();
    // Makes Platform::Reachability ask the system.
    static void Install();
};

}  // namespace Backends
