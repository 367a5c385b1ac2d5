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
    // Compact text through the Writer, so a float stored in a document keeps its own short digits and a
    // record reads the same whichever road wrote it.
    if (indent < 0) {
        Writer writer(asciiOnly);
        writer.Document(value);
        return writer.Take();
    }
    // Broken UTF-8 in a text is replaced rather than thrown on: a record is always written.
    return value.dump(indent, ' ', asciiOnly, Value::error_handler_t::replace);
}

}  // namespace Platform::Json
