#include "platform/Json.h"

namespace Platform::Json {

std::optional<Value> Parse(std::string_view text, std::string* error) {
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string Dump(const Value& value, int indent, bool asciiOnly) {
    // Broken UTF-8 in a text is replaced rather than thrown on: a record is always written.
    return value.dump(indent, ' ', asciiOnly, Value::error_handler_t::replace);
}

}  // namespace Platform::Json
