/*
 * Answers whether the device has a network by looking at its interfaces, without sending anything;
 * Install makes that answer the global provider.
 */
#include "backends/curl/SystemReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/net/Reachability.h"

namespace Backends {

bool SystemReachability::IsReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        int family = a->ifa_addr->sa_family;
        unsigned flags = a->ifa_flags;
        // One IPv4 or IPv6 interface that is up, running and not loopback is enough.
        found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

void SystemReachability::Install() {
    Platform::Reachability::SetProvider(&SystemReachability::IsReachable);
}

}  // namespace Backends
