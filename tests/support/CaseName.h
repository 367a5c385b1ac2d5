#pragma once
// Readable names for parameterised cases, so that one case can be run by name, e.g.
//   --gtest_filter='Cases/CSVDialect.DeliversExactlyTheseRecords/PlainRecords'
// (gtest's own names are indices, and the values it prints are raw bytes that change at every build).
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

namespace MuvraTest {

// The words of a description run together, each capitalised: "plain records" → "PlainRecords",
// "record 0, column \"price\"" → "Record0ColumnPrice". Anything but letters and digits only
// separates words, so a description that reads well gives a name that reads well.
inline std::string CaseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (char c : description) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return name.empty() ? "Unnamed" : name;
}

// A number as part of a name: 0.8 → "0Point8", -30 → "Minus30", 144 → "144".
inline std::string CaseNumber(double value) {
    std::ostringstream text;
    text << (value < 0 ? -value : value);  // six digits at most: 0.8f is "0.8"
    std::string name = value < 0 ? "Minus" : "";
    for (char c : text.str()) name += c == '.' ? std::string("Point") : std::string(1, c);
    return name;
}

// For INSTANTIATE_TEST_SUITE_P: each case is named after its `name` field.
struct NameField {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.name);
    }
};

}  // namespace MuvraTest
