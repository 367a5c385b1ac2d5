/*
 * Writes each event as one JSON object with its parameters gathered under their names; a failed
 * append goes to the log, as the method returns nothing to the caller.
 */
#include "backends/local/LocalMobileAnalytics.h"

#include "platform/Log.h"

namespace Platform {

void LocalMobileAnalytics::LogEvent(std::string_view eventName, const std::vector<Parameter>& parameters) {
    Json::Value line = Json::Value::object();
    line["event"] = std::string(eventName);
    Json::Value values = Json::Value::object();
    for (const auto& [name, text] : parameters) values[name] = text;
    line["parameters"] = std::move(values);
    std::string error;
    if (!file_.Append(line, &error)) Log::Error("LocalMobileAnalytics: event not stored: " + error);
}

}  // namespace Platform
