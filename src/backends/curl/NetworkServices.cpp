/*
 * Ties the web client to the World's frame loop and to the global current-client slot, and undoes
 * both on destruction, so the World must outlive this object.
 */
#include "backends/curl/NetworkServices.h"

#include "backends/curl/SystemReachability.h"
#include "platform/net/Reachability.h"

namespace Backends {

NetworkServices::NetworkServices(Platform::World& world, bool systemReachability)
    : world_(world), systemReachability_(systemReachability) {
    world_.AddSystem(&client_);
    Platform::WebClient::SetCurrent(&client_);
    if (systemReachability_) SystemReachability::Install();
}

NetworkServices::~NetworkServices() {
    // Cleared only if still ours; a client set later by someone else stays.
    if (Platform::WebClient::Current() == &client_) Platform::WebClient::SetCurrent(nullptr);
    world_.RemoveSystem(&client_);
    if (systemReachability_) Platform::Reachability::SetProvider(nullptr);
}

}  // namespace Backends
