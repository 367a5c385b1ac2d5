/*
 * Turns each custom event into one JSON object and appends it to the file; a refused line is only
 * logged, so the caller does not learn of it.
 */
#include "backends/local/LocalEngineAnalytics.h"

#include <string>

#include "backends/local/AnalyticsJson.h"
#include "platform/Log.h"

namespace Platform {

void LocalEngineAnalytics::CustomEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    Json::Value line = Json::Value::object();
    line["event"] = std::string(eventName);
    line["parameters"] = AnalyticsParametersToJson(parameters);
    std::string error;
    if (!file_.Append(line, &error)) Log::Error("LocalEngineAnalytics: event not stored: " + error);
}

}  // namespace Platform
