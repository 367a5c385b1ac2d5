// The straight reader against the document reader it replaces: what it takes it reads into the same
// record; what it refuses FromText reads through the document, for the same verdict.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Json.h"

using namespace Platform;

namespace {
struct Part {
    int weight = 1;
    std::string label;
    MUVRA_RECORD(Part, weight, label)
};

// The defaults differ from zero and empty, so a field wrongly cleared shows up against one left
// alone.
struct Whole {
    int count = 7;
    double speed = 1.5;
    std::string title = "untitled";
    std::vector<int> marks;
    std::vector<bool> flags;
    std::map<std::string, Part> parts;
    Part single;
    MUVRA_RECORD(Whole, count, speed, title, marks, flags, parts, single)
};

// One text and the verdicts expected of the two readers. A false followed by a true marks a text
// that the straight reader gives up on and FromText then reads through the document.
struct Case {
    // Also becomes the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string text;
    bool streamReads;  // the straight reader takes it
    bool reads;        // FromText (and the document reader) takes it
};

// Puts an array nested to the given depth under a key that Whole does not have: a depth of 2 gives
// "other":[[]].
std::string Nested(int depth) {
    return R"({"count":2,"other":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

class JsonReaderCase : public ::testing::TestWithParam<Case> {};

// Reads the text three ways, each into a fresh record: by the straight reader alone, by the
// document reader alone, and by FromText, which joins them. Records are compared through their
// written text, which also tells -0.0 from 0.0. When the straight reader refuses, nothing is asked
// of the record it was given.
TEST_P(JsonReaderCase, AgreesWithTheDocumentReader) {
    const Case& c = GetParam();
    Whole byStream;
    EXPECT_EQ(Json::ReadStream(c.text, byStream), c.streamReads);
    Whole byTree, byText;
    std::string treeError, textError;
    ASSERT_EQ(Json::FromTree(c.text, byTree, &treeError), c.reads) << treeError;
    ASSERT_EQ(Json::FromText(c.text, byText, &textError), c.reads);
    if (c.reads) {
        EXPECT_EQ(Json::ToText(byText), Json::ToText(byTree));
        if (c.streamReads) {
            EXPECT_EQ(Json::ToText(byStream), Json::ToText(byTree));
        }
    } else {
        // A caller must not be able to tell which reader turned the text down, so the messages
        // have to be equal too.
        EXPECT_EQ(textError, treeError);
        EXPECT_EQ(Json::ToText(byText), Json::ToText(Whole{})) << "a failed read leaves the record as it was";
    }
}

// The groups mark out the contract. Values under unknown keys must still be well formed and
// finite: 1e400 fails there, while 1e-400 merely underflows and is taken. Repeated keys go to the
// document, which keeps the last, so "one" followed by 2 reads as 2. A number is judged by its
// value and not its length: 12345678901234567890.5e-19 is about 1.23 and fits an int. A null
// leaves a field at its default but is refused as a list item.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReaderCase,
    ::testing::Values(
        Case{
            "EveryKind",
            R"({"count":-3,"speed":2.25,"title":"F\u00fcr \ud83c\udfb5","marks":[1,2.9],"flags":[true,false],)"
            R"("parts":{"a":{"weight":2},"b":{"label":"x"}},"single":{"label":"s"},"extra":{"k":[null,1e5]}})",
            true, true},
        Case{"ByteOrderMark", "\xEF\xBB\xBF{\"count\":3}", true, true},
        Case{"EscapedKey", R"({"c\u006funt":4})", true, true},
        Case{"NegativeZero", R"({"speed":-0,"count":-0.0})", true, true},
        Case{"WholeNumberBeyond64Bits", R"({"speed":123456789012345678901234567890})", true, true},
        Case{"LongNumbers", R"({"speed":0.1234567890123456789012,"count":12345678901234567890.5e-19})", true,
             true},
        Case{"NumberBelowADoublesRange", R"({"speed":1e-400})", true, true},
        Case{"NullKeepsTheDefault", R"({"title":null,"single":null})", true, true},
        Case{"RepeatedKeyKeepsTheLast", R"({"count":1,"count":2})", false, true},
        Case{"RepeatedKeyAfterAWrongValue", R"({"count":"one","count":2})", false, true},
        Case{"RepeatedMapKey", R"({"parts":{"a":{"weight":2},"a":{"weight":3}}})", false, true},
        Case{"NestingDeeperThanTheWalker", Nested(1500), false, true},
        Case{"BrokenValueUnderAnUnreadKey", R"({"other":[1,{"a":tru}],"count":1})", false, false},
        Case{"InfiniteNumberUnderAnUnreadKey", R"({"other":1e400})", false, false},
        Case{"TextAfterTheRecord", R"({"count":1} {})", false, false},
        Case{"LoneSurrogate", R"({"title":"\ud800"})", false, false},
        Case{"ControlCharacterInText", "{\"title\":\"a\x01\"}", false, false},
        Case{"NullInAList", R"({"marks":[1,null]})", false, false},
        Case{"TrueInANumberList", R"({"marks":[true]})", false, false},
        Case{"ListItemOutOfRange", R"({"marks":[5e27]})", false, false},
        Case{"NumberForText", R"({"parts":{"a":{"label":5}}})", false, false},
        Case{"NotAnObject", R"([{"count":1}])", false, false}, Case{"Empty", "", false, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A wrong list item is reported under the list's key, and a wrong value inside a nested record
// under the inner key, as "weight" shows.
TEST(JsonReader, AFailureNamesTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"title":5})", "title"},
        {R"({"marks":[1,"x"]})", "marks"},
        {R"({"flags":[1]})", "flags"},
        {R"({"single":{"weight":1e20}})", "weight"},
    };
    for (const auto& [text, field] : cases) {
        Whole w;
        std::string error;
        EXPECT_FALSE(Json::FromText(text, w, &error)) << text;
        EXPECT_NE(error.find(field), std::string::npos) << text << ": " << error;
    }
}

// The limit applies to the magnitude and includes the limit itself: 10 and -10 pass, 10.5 and -11
// do not. Numbers under keys the record lacks are measured as well.
TEST(JsonReader, TheLimitHoldsForEveryNumberReadOrNot) {
    const Json::ReadLimits limits{10};
    Whole w;
    EXPECT_TRUE(Json::ReadStream(R"({"count":10,"other":[-10,{"a":9.5}]})", w, limits));
    EXPECT_FALSE(Json::ReadStream(R"({"count":3,"other":[{"a":10.5}]})", w, limits));
    EXPECT_FALSE(Json::ReadStream(R"({"count":-11})", w, limits));
}

// Numbers and texts at the borders of the reader's quick paths (digits a double holds exactly, powers
// of ten it holds exactly, sixteen plain bytes a step) read to the very values the document reader
// gives; ill-formed texts are refused by both.
struct Readings {
    std::vector<double> values;
    std::vector<std::string> texts;
    MUVRA_RECORD(Readings, values, texts)
};

// One verdict serves both readers here. Unlike the cases above, the straight reader may not pass a
// readable text on to the document.
struct ReadingCase {
    const char* name;
    std::string text;
    bool reads;  // both readers take it (and the straight reader then gives the document's values)
};

class JsonReaderReadingCase : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(JsonReaderReadingCase, GivesTheDocumentReadersValues) {
    const ReadingCase& c = GetParam();
    Readings byStream, byTree;
    // Checked first, so that a wrong expectation in the table is told apart from a fault of the
    // straight reader.
    ASSERT_EQ(Json::FromTree(c.text, byTree), c.reads);
    ASSERT_EQ(Json::ReadStream(c.text, byStream), c.reads);
    if (c.reads) EXPECT_EQ(Json::ToText(byStream), Json::ToText(byTree));
}

// Values sit on both sides of each border. 9007199254740992 is 2^53, up to which a double holds
// every whole number, and the digits 9007199254740993 are one past it. 1e22 is the last power of
// ten a double holds exactly. The whole numbers step over the ends of the signed and unsigned
// 64-bit ranges. In the texts, fifteen plain bytes followed by a four-byte character make that
// character straddle a sixteen-byte step.
INSTANTIATE_TEST_SUITE_P(
    Borders, JsonReaderReadingCase,
    ::testing::Values(
        ReadingCase{"ShortFractions",
                    R"({"values":[0.5,4.35,96.0,-0.0,0.1,1.7976931348623157,12.25,3.0e-5,7E+1,1e22,-2.5e-22,)"
                    R"(9007199254740992e-3,0.000001]})",
                    true},
        ReadingCase{"FractionsBeyondTheShortRead",
                    R"({"values":[0.9007199254740993,1.5e23,3e23,123.456e-30,2.2250738585072014e-308,1e-400,)"
                    R"(0.30000000000000004441,1e00022,12345678901234567890.5]})",
                    true},
        ReadingCase{"WholeNumbersAtTheEdges",
                    R"({"values":[999999999999999999,1000000000000000000,9223372036854775807,)"
                    R"(9223372036854775808,18446744073709551615,18446744073709551616,-9223372036854775808,)"
                    R"(-9223372036854775809]})",
                    true},
        ReadingCase{
            "TextsBeyondPlainAscii",
            "{\"texts\":[\"\xC4\x90\xC6\xB0\xE1\xBB\x9Dng V\xE1\xBB\x81 "
            "Nh\xC3\xA0\",\"\\u00fc\\ud83c\\udfb5\","
            R"("a\"b\\c\/d\b\f\n\r\t","\u0000x","a plain text longer than sixteen bytes, twice over",)"
            "\"0123456789abcde\xF0\x9F\x8E\xB5\",\"\xF4\x8F\xBF\xBF\",\"\"]}",
            true},
        ReadingCase{"OverlongUtf8", "{\"texts\":[\"\xC0\xAF\"]}", false},
        ReadingCase{"EncodedSurrogate", "{\"texts\":[\"\xED\xA0\x80\"]}", false},
        ReadingCase{"BeyondTheLastCharacter", "{\"texts\":[\"\xF4\x90\x80\x80\"]}", false},
        ReadingCase{"CutCharacter", "{\"texts\":[\"ab\xE2\x82\"]}", false},
        ReadingCase{"LowSurrogateFirst", R"({"texts":["\udc00\ud800"]})", false},
        ReadingCase{"HighSurrogateWithoutItsPair", R"({"texts":["\ud800abc"]})", false},
        ReadingCase{"ZeroByteInsideTheText", std::string("{\"texts\":[\"a\0b\"]}", 16), false},
        ReadingCase{"LeadingZero", R"({"values":[01]})", false},
        ReadingCase{"TwoPoints", R"({"values":[1.2.3]})", false},
        ReadingCase{"ExponentWithoutDigits", R"({"values":[1e+]})", false}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

// A record that reads a text of its own while its own text is being walked gets a walk of its own.
struct Inner {
    int value = 0;
    MUVRA_RECORD(Inner, value)
};
struct Outer {
    std::string nested;
    MUVRA_RECORD(Outer, nested)
};

// The key callback runs a complete second walk before it takes the outer value. If the two shared
// their position or buffers, the outer value would be lost or read from the wrong text.
TEST(JsonReader, AWalkInsideAWalkLeavesTheOuterOneWhole) {
    std::string text = R"({"a":{"value":1},"b":{"value":2}})";
    int seen = 0;
    auto outer = [&](Json::Reader& reader) {
        auto key = [&](std::string_view) {
            Inner inner;
            if (!Json::ReadStream(R"({"value":40})", inner)) return Json::Reader::Key::Stop;
            Inner here;
            // The callback has to consume the value before it answers Taken; a failed read answers
            // Stop, which must make the whole walk fail.
            if (!reader.Value(here)) return Json::Reader::Key::Stop;
            seen += inner.value + here.value;
            return Json::Reader::Key::Taken;
        };
        return reader.Object(key);
    };
    EXPECT_TRUE(Json::Reader::Walk(text, {}, outer));
    // 40 + 1 for the first key and 40 + 2 for the second: both outer values arrived, each after an
    // inner walk.
    EXPECT_EQ(seen, 83);
}
}  // namespace
