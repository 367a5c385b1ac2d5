#pragma once
// The cloud game backend's player-event log. The answer comes back on the main thread in a later frame:
// onSuccess when the backend stored the event, onError with the backend's report otherwise.
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/AnalyticsParameters.h"

namespace Platform {

class PlayerEventService {
public:
    using SuccessCallback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string& errorReport)>;

    virtual ~PlayerEventService() = default;
    // body == nullptr: an event without a body (not the same as an empty one).
    virtual void WritePlayerEvent(std::string_view eventName, const AnalyticsParameters* body,
                                  SuccessCallback onSuccess, ErrorCallback onError) = 0;
};

}  // namespace Platform
