/*
 * Holds the process-wide web client pointer, which it does not own, and the reachability provider.
 */
#include "platform/net/WebClient.h"

#include <utility>

#include "platform/net/Reachability.h"

namespace Platform {
namespace {
WebClient* current = nullptr;

// Built on first use, so a provider can be installed even during static initialisation.
std::function<bool()>& Provider() {
    static std::function<bool()> provider;
    return provider;
}
}  // namespace

WebClient* WebClient::Current() {
    return current;
}
void WebClient::SetCurrent(WebClient* client) {
    current = client;
}

bool Reachability::IsReachable() {
    return Provider() ? Provider()() : true;
}
void Reachability::SetProvider(std::function<bool()> provider) {
    Provider() = std::move(provider);
}

}  // namespace Platform
