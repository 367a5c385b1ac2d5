/*
 * Checks how a record declared with MUVRA_RECORD is written to JSON text and read back. Most tests
 * start from a Sample with distinctive defaults, pass it through Json::ToText or Json::FromText
 * and look at which fields changed. A second record with 64-bit fields covers the ends of the
 * integer ranges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Json.h"

using namespace Platform;

namespace {
// The gap at 1 makes the written number differ from the enumerator's position.
enum class Kind { Plain = 0, Special = 2 };

struct Sample {
    int count = 7;
    float speed = 1.5f;
    std::string title = "untitled";
    bool locked = true;
    Kind kind = Kind::Plain;
    std::vector<int> marks;
    MUVRA_RECORD(Sample, count, speed, title, locked, kind, marks)
};
}  // namespace

TEST(JsonRecord, WritesKeysInDeclarationOrderWithEnumsAsNumbers) {
    Sample s;
    s.kind = Kind::Special;
    s.marks = {1, 2};
    EXPECT_EQ(Json::ToText(s),
              R"({"count":7,"speed":1.5,"title":"untitled","locked":true,"kind":2,"marks":[1,2]})");
}

TEST(JsonRecord, AbsentOrNullKeysKeepDefaults) {
    Sample s;
    ASSERT_TRUE(Json::FromText(R"({"count":3,"title":null})", s));
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.title, "untitled");
    EXPECT_FLOAT_EQ(s.speed, 1.5f);
}

TEST(JsonRecord, NonAsciiTextIsEscapedWhenAskedAndReadsBackWhole) {
    Sample s;
    s.title = "Für Elise — Đồng ý";
    std::string text = Json::ToText(s, -1, true);
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and pass the
    // check.
    for (unsigned char c : text) EXPECT_LT(c, 0x80);
    Sample back;
    ASSERT_TRUE(Json::FromText(text, back));
    EXPECT_EQ(back.title, s.title);
}

// Outside input must never reach undefined behaviour: each of these is a clear failure that leaves
// the record as it was.
TEST(JsonRecord, WrongTypesAndOutOfRangeNumbersFailAndLeaveTheRecordUnchanged) {
    // 4294967296 is 2^32, which cut to 32 bits would quietly become 0. The last text holds a valid
    // count before it breaks off, and that 3 must not reach the record.
    const char* cases[] = {
        R"({"count":"seven"})", R"({"count":5e27})", R"({"count":4294967296})", R"({"count":-3e12})",
        R"({"speed":1e300})",   R"({"locked":1})",   R"({"kind":"Special"})",   R"({"marks":[1,"x"]})",
        R"([1,2,3])",           R"({"count":3,)",
    };
    for (const char* text : cases) {
        Sample s;
        // Differs from the default of 7, so a record reset by a failed read is noticed too.
        s.count = 11;
        std::string error;
        EXPECT_FALSE(Json::FromText(text, s, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(s.count, 11) << text;
    }
}

TEST(JsonRecord, WholeFloatsReadIntoIntegersWithinRange) {
    Sample s;
    ASSERT_TRUE(Json::FromText(R"({"count":42.0,"speed":3})", s));
    EXPECT_EQ(s.count, 42);
    EXPECT_FLOAT_EQ(s.speed, 3.0f);
}

// The largest 64-bit values have no double of their own: a float that rounds up past them is out of
// range, not undefined behaviour.
namespace {
struct Wide {
    uint64_t u = 1;
    int64_t i = 1;
    MUVRA_RECORD(Wide, u, i)
};
}  // namespace

TEST(JsonRecord, FloatsJustBeyondSixtyFourBitsAreOutOfRange) {
    for (const char* text : {R"({"u":18446744073709551615.0})", R"({"i":9223372036854775807.0})"}) {
        Wide w;
        EXPECT_FALSE(Json::FromText(text, w)) << text;
    }
    Wide w;
    ASSERT_TRUE(Json::FromText(R"({"u":1.8446744073709550e19,"i":-9223372036854775808.0})", w));
    // The largest double below 2^64, which is 2048 less; the next one up is 2^64 itself and out of
    // range.
    EXPECT_EQ(w.u, 18446744073709549568u);
    EXPECT_EQ(w.i, std::numeric_limits<int64_t>::min());
}
