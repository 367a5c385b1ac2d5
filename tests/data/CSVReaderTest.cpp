/*
 * Pins down the CSV dialect the reader accepts, using a table of texts with the exact records each
 * must deliver, and then the way records are handed to the callback. Every table case goes through
 * Read, which collects the records and checks their numbering.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/catalogue/CSVReader.h"
#include "support/CaseName.h"

using Vantu::Utils::CSVReader;
using Records = std::vector<std::vector<std::string>>;

namespace {

// Copies each record, because the reader reuses one vector and empties it between callbacks. The
// index must equal the number of records already collected, so it counts 0, 1, 2 without gaps.
Records Read(std::string_view text) {
    Records out;
    CSVReader::LoadFromString(text, [&](int index, std::vector<std::string>& line) {
        EXPECT_EQ(index, static_cast<int>(out.size()));
        out.push_back(line);
    });
    return out;
}

// The what text serves twice: as the source of the test's name and as the message printed on
// failure.
struct DialectCase {
    const char* what;
    std::string text;
    Records expected;
};

class CSVDialect : public testing::TestWithParam<DialectCase> {};

TEST_P(CSVDialect, DeliversExactlyTheseRecords) {
    EXPECT_EQ(Read(GetParam().text), GetParam().expected) << GetParam().what;
}

// The endings without a line feed need the most care. "a,b\nc," still delivers {"c"}, without an
// empty last field, but a text ending in a lone CR, an opening or doubled quote, or a comma or
// line feed inside quotes loses its whole last record: "a,b\nc,d\r" delivers only {"a", "b"}.
INSTANTIATE_TEST_SUITE_P(
    Cases, CSVDialect,
    testing::Values(
        DialectCase{"plain records", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        DialectCase{"fields are not trimmed", " a , b \n", {{" a ", " b "}}},
        DialectCase{"quote opening in the middle of a field", "ab\"c,d\"e,f\n", {{"abc,de", "f"}}},
        DialectCase{"doubled quotes inside quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        DialectCase{"quoted line feed stays in the field", "\"l1\nl2\",z\n", {{"l1\nl2", "z"}}},
        DialectCase{"carriage returns dropped everywhere", "a\r,b\r\n\"x\ry\"\r\n", {{"a", "b"}, {"xy"}}},
        DialectCase{"CR between two quotes keeps them apart", "\"a\"\r\"b\"\n", {{"ab"}}},
        DialectCase{
            "a line ending in a comma gets an empty last field", "a,b,\nc\n", {{"a", "b", ""}, {"c"}}},
        DialectCase{"a comma ending the text adds no empty field", "a,b\nc,", {{"a", "b"}, {"c"}}},
        DialectCase{"a lone CR ends the last record: never delivered", "a,b\nc,d\r", {{"a", "b"}}},
        DialectCase{"empty lines are records of one empty field", "a\n\nb\n\n", {{"a"}, {""}, {"b"}, {""}}},
        DialectCase{"last character ordinary", "a\nbc", {{"a"}, {"bc"}}},
        DialectCase{"last character ordinary inside quotes", "a,\"bc", {{"a", "bc"}}},
        DialectCase{"closing quote ends the text", "a,\"b\"", {{"a", "b"}}},
        DialectCase{"opening quote ends the text", "x\na,\"", {{"x"}}},
        DialectCase{"comma inside quotes ends the text", "x\na,\"b,", {{"x"}}},
        DialectCase{"line feed inside quotes ends the text", "x\na,\"b\n", {{"x"}}},
        DialectCase{"doubled quote ends the text", "x\na,\"b\"\"", {{"x"}}},
        DialectCase{"empty text", "", {}}, DialectCase{"only a line feed", "\n", {{""}}},
        DialectCase{"only a CR", "\r", {}}),
    [](const auto& info) { return MuvraTest::CaseName(info.param.what); });

TEST(CSVReader, HandsTheSameListEmptiedAfterEveryRecord) {
    const std::vector<std::string>* first = nullptr;
    std::vector<size_t> sizes;
    CSVReader::LoadFromString("a,b,c\nd\ne,f\n", [&](int, std::vector<std::string>& line) {
        // Remembers the address from the first callback, so that later ones can show they get the
        // very same vector.
        if (!first) first = &line;
        EXPECT_EQ(&line, first);
        sizes.push_back(line.size());
        line[0] = "taken";  // the receiver may move or change what it was given
    });
    // Three fields, then one, then two: a vector that was not emptied would have kept growing to 4
    // and 6.
    EXPECT_EQ(sizes, (std::vector<size_t>{3, 1, 2}));
}

}  // namespace
