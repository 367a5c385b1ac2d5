/*
 * Turns a player event into a backend call, with the parameters written as JSON text and the
 * player asked for at each event, so a change of login applies from the next one.
 */
#include "backends/local/CloudPlayerEvents.h"

#include "backends/local/AnalyticsJson.h"

namespace Platform {

void CloudPlayerEvents::WritePlayerEvent(std::string_view eventName, const AnalyticsParameters* body,
                                         SuccessCallback onSuccess, ErrorCallback onError) {
    std::string player = playerId_ ? playerId_() : std::string();
    if (player.empty()) {
        // This error arrives before WritePlayerEvent returns, so the callback must be ready to run
        // inside the call.
        if (onError) onError("NotAuthenticated: no player is logged in");
        return;
    }
    backend_.WritePlayerEvent(player, std::string(eventName),
                              body ? Json::Dump(AnalyticsParametersToJson(*body)) : "", std::move(onSuccess),
                              std::move(onError));
}

}  // namespace Platform
