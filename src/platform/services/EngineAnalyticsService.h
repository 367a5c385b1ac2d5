#pragma once
// The engine vendor's analytics service: custom events with named values. Gives no result.
#include <string_view>

#include "platform/services/AnalyticsParameters.h"

namespace Platform {

class EngineAnalyticsService {
public:
    virtual ~EngineAnalyticsService() = default;
    virtual void CustomEvent(std::string_view eventName, const AnalyticsParameters& parameters) = 0;
};

}  // namespace Platform
