#pragma once
// Analytics values as JSON: numbers stay numbers, booleans booleans, texts texts.
#include "platform/Json.h"
#include "platform/services/AnalyticsParameters.h"

namespace Platform {

inline Json::Value AnalyticsValueToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return Json::Value(v); }, value);
}

inline Json::Value AnalyticsParametersToJson(const AnalyticsParameters& parameters) {
    Json::Value object = Json::Value::object();
    for (const auto& e : parameters) object[e.name] = AnalyticsValueToJson(e.value);
    return object;
}

}  // namespace Platform
