#pragma once
// The mobile analytics service: events with (name, text) parameters. Gives no result.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class MobileAnalyticsService {
public:
    using Parameter = std::pair<std::string, std::string>;

    virtual ~MobileAnalyticsService() = default;
    virtual void LogEvent(std::string_view eventName, const std::vector<Parameter>& parameters) = 0;
};

}  // namespace Platform
