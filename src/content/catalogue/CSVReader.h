#pragma once
// Reads comma-separated tables as the content server writes them. One call per record; the field list
// handed over is the same object every time and is emptied after each call, so a receiver keeps what it
// needs (it may move the strings out).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantu::Utils {

class CSVReader {
public:
    using ReadLineDelegate = std::function<void(int lineIndex, std::vector<std::string>& line)>;

    // Dialect: CR is dropped everywhere; outside quotes ',' ends a field and LF a record; a '"' opens
    // quotes anywhere in a field; inside quotes "" is a literal quote and a lone '"' closes them. At
    // the end of the text the pending record is delivered only when the text ends in an ordinary
    // character, a closing quote or an unquoted comma (which then adds no empty field).
    static void LoadFromString(std::string_view fileContents, const ReadLineDelegate& lineReader);
    // The same, keeping at most maxFields + 1 fields of a record: a record of more fields than the
    // reader wants is still seen as too long, but a line of a million commas costs no million strings.
    static void LoadFromString(std::string_view fileContents, size_t maxFields,
                               const ReadLineDelegate& lineReader);
};

}  // namespace Vantu::Utils
