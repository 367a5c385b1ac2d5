#pragma once
// Analytics values as JSON: numbers stay numbers (a float with its own shortest digits), booleans
// booleans, texts texts.
#include <type_traits>

#include "platform/Json.h"
#include "platform/services/AnalyticsParameters.h"

namespace Platform {

inline Json::Value AnalyticsValueToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                return Json::Value(Json::FloatAsWritten(v));
            else
                return Json::Value(v);
        },
        value);
}

inline Json::Value AnalyticsParametersToJson(const AnalyticsParameters& parameters) {
    Json::Value object = Json::Value::object();
    for (const auto& e : parameters) object[e.name] = AnalyticsValueToJson(e.value);
    return object;
}

}  // namespace Platform
