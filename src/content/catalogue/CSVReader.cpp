/*
 * Splits a text into records in one pass, character by character, and hands each record to a
 * callback as soon as it ends. Two lambdas share the parse state by reference: endItem moves the
 * current field into the record, endLine delivers the record and resets it.
 */
#include "content/catalogue/CSVReader.h"

namespace Vantu::Utils {

void CSVReader::LoadFromString(std::string_view text, const ReadLineDelegate& lineReader) {
    // The largest limit for which "plus one" still fits in size_t.
    LoadFromString(text, static_cast<size_t>(-1) - 1, lineReader);
}

void CSVReader::LoadFromString(std::string_view text, size_t maxFields, const ReadLineDelegate& lineReader) {
    const size_t length = text.size();
    std::vector<std::string> line;
    std::string item;
    int lineNumber = 0;
    bool insideQuotes = false;

    auto endItem = [&] {
        // With maxFields 2, "a,b,c,d" pushes at sizes 0, 1 and 2 and drops "d": three fields tell
        // the receiver the record is too long.
        if (line.size() <= maxFields) line.push_back(std::move(item));
        item.clear();
    };
    auto endLine = [&] {
        if (lineReader) lineReader(lineNumber, line);
        ++lineNumber;
        line.clear();
    };

    size_t i = 0;
    while (i < length) {
        const char c = text[i++];
        // i is already past c, so when last is true text[i] must not be read.
        const bool last = i == length;
        switch (c) {
            case '\r':
                break;
            case '"':
                if (!insideQuotes) {
                    insideQuotes = true;
                } else if (last) {
                    insideQuotes = false;
                    endItem();
                    endLine();
                } else if (text[i] == '"') {
                    item.push_back('"');
                    ++i;  // a doubled quote closing the text leaves its record pending
                } else {
                    insideQuotes = false;
                }
                break;
            case ',':
            case '\n':
                if (insideQuotes) {
                    item.push_back(c);
                } else {
                    endItem();
                    if (c == '\n' || last) endLine();
                }
                break;
            default:
                item.push_back(c);
                if (last) {
                    endItem();
                    endLine();
                }
                break;
        }
    }
}

}  // namespace Vantu::Utils
