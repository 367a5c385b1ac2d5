/*
 * Checks posted values against a table of largest values, which FromJson builds from JSON text and
 * Check reads; any fault found in the text rejects the whole table.
 */
#include "cloud/ScoreVerifier.h"

#include <nlohmann/json.hpp>

namespace Cloud {

std::optional<BoundVerifier> BoundVerifier::FromJson(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<BoundVerifier> {
        if (error) *error = why;
        return std::nullopt;
    };
    // With exceptions turned off, bad JSON comes back as a discarded value, not a throw.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("the limits are not a JSON object");
    std::map<std::string, int64_t> maxima;
    auto list = json.find("maxima");
    if (list == json.end() || !list->is_object()) return fail("\"maxima\" must be an object");
    for (const auto& [name, value] : list->items()) {
        // 1.0 is refused because it is held as a float. A number above the int64_t range, such as
        // 18446744073709551615, is held unsigned and turns negative in get (here -1), so it is
        // refused too.
        if (!value.is_number_integer() || value.get<int64_t>() < 0)
            return fail("the maximum of \"" + name + "\" must be a whole number, 0 or more");
        maxima[name] = value.get<int64_t>();
    }
    std::optional<int64_t> otherwise;
    auto other = json.find("otherwise");
    if (other != json.end() && !other->is_null()) {
        if (!other->is_number_integer() || other->get<int64_t>() < 0)
            return fail("\"otherwise\" must be a whole number, 0 or more, or null");
        otherwise = other->get<int64_t>();
    }
    return BoundVerifier(std::move(maxima), otherwise);
}

std::optional<std::string> BoundVerifier::Check(const std::string&, const std::string& statistic,
                                                int64_t value, const std::string*) {
    auto it = maxima_.find(statistic);
    // A listed maximum wins over otherwise_. With a maximum of 1000, 1000 passes and 1001 is
    // refused; with neither set, the name itself is refused.
    std::optional<int64_t> max = it != maxima_.end() ? std::optional<int64_t>(it->second) : otherwise_;
    if (!max) return "\"" + statistic + "\" is not a statistic a run can raise";
    if (value < 0) return "a value of \"" + statistic + "\" cannot be below zero";
    if (value > *max)
        return "a value of " + std::to_string(value) + " for \"" + statistic +
               "\" is above the most a play reaches (" + std::to_string(*max) + ")";
    return std::nullopt;
}

}  // namespace Cloud
