#pragma once
// The player-event log of the cloud backend: each event goes to the backend's event store for the player
// logged in at the time (the backend answers in a later frame, as for every call). With no player yet
// the event is refused with an error, as a networked backend refuses a call without a login.
#include <functional>
#include <string>

#include "platform/services/CloudBackend.h"
#include "platform/services/PlayerEventService.h"

namespace Platform {

class CloudPlayerEvents : public PlayerEventService {
public:
    // `playerId` names the player logged in now (empty: none).
    CloudPlayerEvents(CloudBackend& backend, std::function<std::string()> playerId)
        : backend_(backend), playerId_(std::move(playerId)) {}

    void WritePlayerEvent(std::string_view eventName, const AnalyticsParameters* body,
                          SuccessCallback onSuccess, ErrorCallback onError) override;

private:
    CloudBackend& backend_;
    std::function<std::string()> playerId_;
};

}  // namespace Platform
