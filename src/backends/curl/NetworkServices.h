#pragma once
// The network for one World, installed in one line by a host (the game, muvra-sim, flow tests):
// the curl client polled by the World's frame loop and made the current web client, and the
// system's reachability. Everything is uninstalled again when this goes.
#include "backends/curl/CurlWebClient.h"

namespace Backends {

class NetworkServices {
public:
    // systemReachability: false leaves Reachability to the host (tests install their own answer).
    explicit NetworkServices(Platform::World& world, bool systemReachability = true);
    ~NetworkServices();
    NetworkServices(const NetworkServices&) = delete;
    NetworkServices& operator=(const NetworkServices&) = delete;

    CurlWebClient& client() { return client_; }

private:
    Platform::World& world_;
    CurlWebClient client_;
    bool systemReachability_;
};

}  // namespace Backends
