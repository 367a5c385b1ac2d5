// The streamed compact text must be the document's dump, byte for byte: stored files, their checks and
// every comparison of written text depend on it.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "content/tiles/LevelDataModel.h"
#include "content/tiles/LongNotePlayedData.h"
#include "content/tiles/ParsedTilesData.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "content/tiles/SongTileData.h"
#include "platform/Json.h"
#include "support/TileDocumentBuilder.h"

using namespace Platform;

namespace {

// The values sit at the ends of the underlying types, where a conversion through the wrong width
// or sign would change the number.
enum class Small : int8_t { Low = -128, Mid = -1, High = 127 };
enum class Huge : uint64_t { Zero = 0, Top = 0xFFFFFFFFFFFFFFFFull };
enum Plain { PlainA = 0, PlainB = 7 };

// An enum with its own conversion is written by that conversion.
enum class Named { First, Second };
// Found through the enum's namespace. Being a template, it serves whichever JSON type the caller
// brings.
template <class J>
void to_json(J& j, const Named& n) {
    j = n == Named::First ? "first" : "second";
}

struct Leaf {
    std::string label;
    float weight = 0;
    std::vector<int> marks;
    MUVRA_RECORD(Leaf, label, weight, marks)
};

struct Branch {
    std::vector<Leaf> leaves;
    std::vector<std::vector<Leaf>> rows;
    Leaf single;
    MUVRA_RECORD(Branch, leaves, rows, single)
};

// Holds a field of every kind the writer has to handle, so that one comparison covers the direct
// paths as well as those that go through the document. A new kind of field belongs both here and
// in the macro's list, without which it is not written.
struct Mixed {
    std::string text;
    std::vector<std::string> texts;
    bool flag = false;
    std::vector<bool> flags;
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    uint16_t u16 = 0;
    int8_t tiny = 0;    // written through the document
    char letter = 'a';  // written through the document
    float f = 0;
    double d = 0;
    std::vector<float> fs;
    std::array<double, 3> ds{};
    Small small = Small::Mid;
    Huge huge = Huge::Zero;
    Plain plain = PlainA;
    Named named = Named::Second;
    std::vector<Named> nameds;
    std::vector<Branch> branches;
    std::map<std::string, Leaf> byName;
    std::map<int, std::string> byNumber;  // an array of pairs, through the document
    std::vector<uint8_t> bytes;
    Json::Value raw;
    MUVRA_RECORD(Mixed, text, texts, flag, flags, i32, i64, u64, u16, tiny, letter, f, d, fs, ds, small, huge,
                 plain, named, nameds, branches, byName, byNumber, bytes, raw)
};

// Stored as the text of its record: writing it starts a second writer while the first is busy.
struct Wrapped {
    Leaf inner;
};
// Calls ToText while the surrounding record is still being written. The result is stored as a JSON
// string, so its quotes and backslashes are escaped a second time.
template <class J>
void to_json(J& j, const Wrapped& w) {
    j = Json::ToText(w.inner);
}

// The lists on either side of the wrapped record show whether the inner writer disturbed text
// already written or text still to come.
struct Outer {
    std::vector<Leaf> before;
    Wrapped wrapped;
    std::vector<Leaf> after;
    MUVRA_RECORD(Outer, before, wrapped, after)
};

struct Texts {
    std::vector<std::string> texts;
    MUVRA_RECORD(Texts, texts)
};

struct Numbers {
    std::vector<double> doubles;
    std::vector<float> floats;
    std::vector<int64_t> integers;
    std::vector<uint64_t> unsigneds;
    MUVRA_RECORD(Numbers, doubles, floats, integers, unsigneds)
};

// The reference for the comparisons: builds the whole document in memory and dumps it compactly,
// the -1 meaning no indentation.
template <class T>
std::string DocumentText(const T& record, bool asciiOnly) {
    Json::Value v;
    to_json(v, record);
    return Json::Dump(v, -1, asciiOnly);
}

// The JSON library's own compact dump: the text for everything but floats.
template <class T>
std::string LibraryText(const T& record, bool asciiOnly) {
    Json::Value v;
    to_json(v, record);
    // The replace handler puts the replacement character where UTF-8 is broken; the library's
    // default would throw.
    return v.dump(-1, ' ', asciiOnly, Json::Value::error_handler_t::replace);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

Leaf MakeLeaf(std::string label, float weight, std::vector<int> marks) {
    Leaf l;
    l.label = std::move(label);
    l.weight = weight;
    l.marks = std::move(marks);
    return l;
}

// Records that strain one area each: defaults, well-formed text, broken text, numbers, nesting.
// The test below picks the numbers by index 3, so new records should go after the existing ones.
std::vector<Mixed> TrickyRecords() {
    std::vector<Mixed> all;
    all.emplace_back();  // defaults: empty text, empty vectors, null raw value

    Mixed text;
    text.text = "Für Elise — Đồng ý 日本語 🎹 \xF0\x9F\x8E\xB5";
    // Covers each escape and the first and last characters of the UTF-8 lengths, such as U+0080,
    // U+07FF, U+0800, U+FFFF, U+10000 and U+10FFFF. The text with a zero byte is given its length,
    // since a plain literal would end at the zero.
    text.texts = {"",
                  "\"quoted\" \\ back\\slash /",
                  std::string("nul\0byte", 8),
                  "\b\f\n\r\t\x01\x1F\x7F",
                  "\xC2\x80\xC2\x9F\xC2\xA0\xDF\xBF",
                  "\xEF\xBF\xBF\xEF\xBF\xBD\xE0\xA0\x80",
                  "\xF4\x8F\xBF\xBF\xF0\x90\x80\x80"};
    all.push_back(text);

    Mixed broken;
    broken.text = "cut \xE2\x82";
    // Broken bytes alone, at the end, and followed by good ones. In C3 C3 A9 only the first byte
    // is bad and the other two still form a character; after the cut F0 9F 8E comes a quote that
    // must still be escaped.
    broken.texts = {"\xFF",
                    "\x80 lone continuation",
                    "\xC0\xAF overlong slash",
                    "\xE0\x80\x80 overlong",
                    "\xED\xA0\x80 surrogate",
                    "\xF4\x90\x80\x80 past the end",
                    "\xF5\x80",
                    "\xC3(",
                    "\xC3\xC3\xA9",
                    "\xE2\x28\xA1",
                    "\xF0\x9F\x8E",
                    "\xF0\x9F\x8E\"",
                    "ok\xC3",
                    "\xE2\x82\xAC\xE2"};
    // Map keys take the same route as texts, so a key needs both replacing and escaping as well.
    broken.byName["\xFFkey\n"] = MakeLeaf("\xC3", 1, {});
    all.push_back(broken);

    Mixed numbers;
    numbers.i32 = std::numeric_limits<int32_t>::min();
    numbers.i64 = std::numeric_limits<int64_t>::min();
    numbers.u64 = std::numeric_limits<uint64_t>::max();
    numbers.u16 = 65535;
    numbers.tiny = -128;
    numbers.letter = '\n';
    numbers.f = std::numeric_limits<float>::denorm_min();
    numbers.d = -0.0;
    numbers.fs = {0.1f,
                  -0.0f,
                  1e-5f,
                  0.0001f,
                  16777216.0f,
                  3.4028235e38f,
                  std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN(),
                  1.17549435e-38f,
                  0.5f,
                  100.0f};
    // JSON has no spelling for NaN or infinity, so what matters is that both roads put the same
    // thing in their place.
    numbers.ds = {NaN, -Inf, 5e-324};
    numbers.small = Small::Low;
    numbers.huge = Huge::Top;
    numbers.plain = PlainB;
    numbers.named = Named::First;
    numbers.nameds = {Named::First, Named::Second};
    numbers.bytes = {0, 1, 255};
    numbers.byNumber = {{-1, "minus"}, {3, "three"}};
    // The keys are deliberately out of alphabetical order, so a writer that arranged them
    // differently from the document would be noticed.
    numbers.raw = Json::Value::parse(R"({"z":1,"a":[1.5,"é",null,{}],"m":{"k":true}})");
    all.push_back(numbers);

    Mixed nested;
    nested.flags = {true, false, true};
    nested.flag = true;
    Branch empty;
    Branch full;
    full.leaves = {MakeLeaf("a", 1.25f, {1, 2, 3}), MakeLeaf("ß", 1e20f, {})};
    full.rows = {{}, {MakeLeaf("row", 0.3f, {-1})}, {}};
    full.single = MakeLeaf("\t", -7.0f, {0});
    // Empty branches on both sides of a full one, and empty rows around a filled one, try the
    // commas and brackets where a list has nothing to write.
    nested.branches = {empty, full, empty};
    nested.byName = {{"", Leaf{}}, {"b", MakeLeaf("b", 2, {2})}, {"ä", MakeLeaf("x", 0, {})}};
    nested.raw = 12.0;
    all.push_back(nested);
    return all;
}

TEST(JsonWriter, TrickyRecordsWriteTheDocumentsBytes) {
    const std::vector<Mixed> records = TrickyRecords();
    for (size_t n = 0; n < records.size(); ++n) {
        for (bool ascii : {false, true}) {
            SCOPED_TRACE("record " + std::to_string(n) + (ascii ? " ascii" : " utf-8"));
            EXPECT_EQ(Json::ToText(records[n], -1, ascii), DocumentText(records[n], ascii));
        }
    }
    // The shape of the text, seen once: enums with their own conversion keep it, others are numbers.
    EXPECT_NE(Json::ToText(records[3]).find(R"("small":-128,"huge":-1,"plain":7,"named":"first")"),
              std::string::npos);
}

TEST(JsonWriter, AWriterInsideAnotherKeepsBothTexts) {
    Outer o;
    o.before = {MakeLeaf("before", 0.5f, {1})};
    o.wrapped.inner = MakeLeaf("inner \"text\"", 2.75f, {2, 3});
    o.after = {MakeLeaf("after", 1.0f, {})};
    const std::string text = Json::ToText(o);
    EXPECT_EQ(text, DocumentText(o, false));
    // A quote in the inner label is escaped once by the inner writer, giving \", and again by the
    // outer one, giving \\\".
    EXPECT_EQ(text, R"({"before":[{"label":"before","weight":0.5,"marks":[1]}],)"
                    R"("wrapped":"{\"label\":\"inner \\\"text\\\"\",\"weight\":2.75,\"marks\":[2,3]}",)"
                    R"("after":[{"label":"after","weight":1.0,"marks":[]}]})");
}

// Every text of one or two bytes, every three-byte text around the UTF-8 boundaries, and many random
// ones mixing plain bytes, controls, lead and continuation bytes.
TEST(JsonWriter, TextsEscapeAndReplaceBrokenUtf8LikeTheDocument) {
    Texts t;
    for (int a = 0; a < 256; ++a) {
        t.texts.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) t.texts.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    // The bytes where the rules for a second byte change: after E0 it must be at least A0, after
    // ED at most 9F, after F0 at least 90, after F4 at most 8F. With 64 lead bytes and 20 edges in
    // each of the two other places this makes 25,600 texts.
    const unsigned char edges[] = {0x00, 0x1F, 0x22, 0x41, 0x5C, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                   0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xED, 0xF0, 0xF4, 0xFF};
    for (int a = 0xC0; a < 0x100; ++a)
        for (unsigned char b : edges)
            for (unsigned char c : edges) t.texts.push_back({char(a), char(b), char(c)});
    // A fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    // The length of 9 belongs to the plain and control bytes; the lead and continuation bytes are
    // appended separately.
    const std::string alphabet =
        std::string("aZ \"\\/\x01\n\x7F", 9) + "\x80\x8F\x90\x9F\xA0\xBF\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5\xFF";
    for (int n = 0; n < 20000; ++n) {
        std::string s(random() % 12, ' ');
        for (char& c : s) c = alphabet[random() % alphabet.size()];
        t.texts.push_back(s);
    }
    // Well-formed text of random code points, supplementary planes included.
    for (int n = 0; n < 5000; ++n) {
        std::string s;
        for (int k = random() % 6; k > 0; --k) {
            uint32_t cp = random() % 0x110000;
            // Surrogates have no valid UTF-8 form, so they give way to U+FFFD and the text stays
            // well formed.
            if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD;
            if (cp < 0x80) {
                s += char(cp);
            } else if (cp < 0x800) {
                // Each continuation byte carries six bits under the mark 0x80 and the lead byte
                // takes the rest. U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and 0xE9 & 0x3F is 0x29.
                s += {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
            } else if (cp < 0x10000) {
                s += {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
            } else {
                s += {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)),
                      char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
            }
        }
        t.texts.push_back(s);
    }
    for (bool ascii : {false, true}) {
        // Ties the document road to the library first; the writer can then be held to the
        // library's text directly.
        EXPECT_EQ(DocumentText(t, ascii), LibraryText(t, ascii));
        // All texts are compared in one go, and only a difference leads to the slow search for the
        // text that causes it.
        if (Json::ToText(t, -1, ascii) == LibraryText(t, ascii)) continue;
        for (const std::string& s : t.texts) {
            Texts one;
            one.texts = {s};
            ASSERT_EQ(Json::ToText(one, -1, ascii), LibraryText(one, ascii)) << (ascii ? "ascii" : "utf-8");
        }
        // Reached when each text is right alone, which points to something carried over from one
        // text to the next.
        ADD_FAILURE() << "the texts differ as a whole but not one by one";
    }
}

// Random bit patterns cover every exponent; decimal-looking values and the edges of the fixed and
// exponent forms cover what documents hold.
TEST(JsonWriter, NumbersSpellLikeTheDocument) {
    // The powers of ten surround the change from fixed to exponent form. 9007199254740993 is 2^53
    // + 1 and is already rounded to 2^53 when compiled, just as 16777217.0f below becomes
    // 16777216.
    Numbers n;
    n.doubles = {0.0,
                 -0.0,
                 1.0,
                 -1.0,
                 0.1,
                 1e-5,
                 1e-4,
                 0.0001234,
                 123456789012345.0,
                 999999999999999.0,
                 1e15,
                 1e16,
                 1234567890123456.0,
                 9007199254740993.0,
                 5e-324,
                 2.2250738585072014e-308,
                 std::numeric_limits<double>::max(),
                 std::numeric_limits<double>::lowest(),
                 1e21,
                 1e22,
                 1e100,
                 -1e-300,
                 NaN,
                 Inf,
                 -Inf};
    n.floats = {0.0f, 0.1f, 0.2f, 1.0f / 3.0f, 1e-45f, 3.4028235e38f, 16777217.0f, 1e7f, 1e8f, 123.456f};
    n.integers = {0,  -1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), 10, -10,
                  99, 100};
    n.unsigneds = {0, 9, 10, std::numeric_limits<uint64_t>::max()};
    // Whole numbers and short binary fractions at every magnitude up to and past 10^15.
    for (int r = 0; r < 1024; ++r)
        for (double whole : {0.0, 1.0, 7.0, 48.0, 1234.0, 98765.0, 1e6, 123456789.0, 99999999999.0, 1e11,
                             12345678901234.0, 999999999999999.0, 1e15, 4503599627370495.0})
            for (double sign : {1.0, -1.0}) n.doubles.push_back(sign * (whole + r / 1024.0));
    std::mt19937_64 random(11);
    for (int k = 0; k < 30000; ++k) {
        // Shifting by 0 to 63 bits gives whole numbers of every length; dividing by a power of two
        // from 1 to 2048 then adds a short binary fraction.
        const double whole =
            static_cast<double>(random() >> (random() % 64)) / static_cast<double>(1 << (random() % 12));
        n.doubles.push_back(whole);
        n.doubles.push_back(
            std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 12)));
        n.floats.push_back(static_cast<float>(whole));
    }
    for (int k = 0; k < 60000; ++k) {
        // Raw bits reach subnormals, infinities and NaNs, which random arithmetic would hardly
        // produce.
        n.doubles.push_back(std::bit_cast<double>(random()));
        n.floats.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
        // Thousandths from -1000 to 999.999, most of which have no exact binary form.
        n.doubles.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000000) - 1000000) / 1000.0);
        n.floats.push_back(static_cast<float>(random() % 100000) * 60.0f / (120.0f * 96.0f));
        // The signed shift keeps the sign, so numbers of every length appear on both sides of
        // zero.
        n.integers.push_back(static_cast<int64_t>(random()) >> (random() % 64));
        n.unsigneds.push_back(random() >> (random() % 64));
    }
    for (bool ascii : {false, true}) {
        if (Json::ToText(n, -1, ascii) == DocumentText(n, ascii)) continue;
        Numbers one;
        for (double d : n.doubles) {
            one.doubles = {d};
            // Printing the bits identifies the value exactly, even where two spellings look alike
            // or the value is a NaN.
            ASSERT_EQ(Json::ToText(one), DocumentText(one, false)) << std::bit_cast<uint64_t>(d);
        }
        // Emptied so that in the next loop a difference can only come from the float.
        one.doubles.clear();
        for (float f : n.floats) {
            one.floats = {f};
            ASSERT_EQ(Json::ToText(one), DocumentText(one, false)) << std::bit_cast<uint32_t>(f);
        }
        ADD_FAILURE() << "integers differ";
    }
    // Doubles are the library's spelling, except one that a float becomes in a document: that one
    // takes the float's shortest digits, never longer than the library's and reading back the same.
    for (double d : n.doubles) {
        if (!std::isfinite(d)) continue;
        const std::string ours = Json::Dump(Json::Value(d));
        const std::string library = Json::Value(d).dump();
        // Converting a double beyond the float range is undefined, so large values are kept out
        // and become 0. That sends them to the strict comparison below, as do values so small that
        // the float is zero.
        const float single = std::fabs(d) < 3.4e38 ? static_cast<float>(d) : 0.0f;
        // True when this double is exactly what some float turns into in a document. The double
        // carries no sign of having come from a float, so such values follow the rule for floats
        // wherever they came from.
        if (single != 0 && Json::FloatAsWritten(single) == d) {
            ASSERT_LE(ours.size(), library.size()) << ours;
            ASSERT_EQ(std::strtod(ours.c_str(), nullptr), d) << ours;
        } else {
            ASSERT_EQ(ours, library) << std::bit_cast<uint64_t>(d);
        }
    }
}

// A long song's document the way the game fills it: chords, long tiles, times from a tempo, a song
// record with text in several scripts.
Vantu::Keyfall::SongTileData LongSongDocument() {
    using Vantu::Keyfall::TileType;
    MuvraTest::TileDocumentBuilder b("long-song", 3, 48);
    b.Timing(137.5f, 480, 2).SpeedTable({1.0f, 1.12f, 1.24f, 1.36f, 1.48f}).SpeedModifier(1.1f);
    for (int i = 0; i < 2000; ++i) {
        // The long tile is tested first and wins where both rules apply, as at 38. A dual takes up
        // two steps of the count for its two tiles, hence the extra increment.
        if (i % 7 == 3)
            b.Long(192);
        else if (i % 11 == 5)
            b.Dual().Dual(), ++i;
        else
            b.Normal();
    }
    Vantu::Keyfall::SongTileData doc = b.Build();
    doc.songDataModel.name = "Lá Thư Tình — 愛の歌";
    doc.songDataModel.author = "Ñandú \"quoted\"\tand tabbed";
    doc.songDataModel.singerNames = "Zoë, Ωmega 🎤";
    // Ends in a lead byte with nothing after it, so the writers have to replace it.
    doc.songDataModel.posterURL = "poster\xC3";  // cut off: replaced
    doc.songDataModel.speedPerStar = {1.0f, 1.05f};
    doc.songDataModel.type = Vantu::Keyfall::SongItemType::Popular;
    // Uses the tempo and resolution given to Timing above: 60 / 66000, about 0.00091 s a tick.
    const float secondsPerTick = 60.0f / (137.5f * 480.0f);
    int tick = 0;
    // Lays the tiles end to end: each starts at the sum of the durations before it, which is why
    // the tick advances only after the tile's notes are done. The products are mostly floats
    // without a short exact form, the kind that shows a wrong choice of digits.
    for (auto& tile : doc.titledata) {
        tile.startTimeInTicks = static_cast<float>(tick);
        tile.startTime = tick * secondsPerTick;
        tile.soundDelay = (tile.index % 5) * 0.013f;
        tile.score = tile.index * 3;
        for (int k = 0; k < tile.index % 3; ++k) {
            // Needs a tile with at least one note. The note is copied before push_back, which may
            // move the notes in memory, and the front one remains the original because extras go
            // to the end. With index % 3 a tile gets none, one or two of them, 12 ticks apart.
            NoteData extra = tile.notes.front();
            extra.nodeID += 4 * (k + 1);
            extra.tickAppear = tick + 12 * k;
            extra.timeAppear = extra.tickAppear * secondsPerTick;
            extra.volume = static_cast<float>(64 + k * 17) / 127.0f;
            tile.notes.push_back(extra);
        }
        tick += tile.durationInTicks;
    }
    return doc;
}

TEST(JsonWriter, LongTileDocumentWritesTheDocumentsBytes) {
    const Vantu::Keyfall::SongTileData doc = LongSongDocument();
    const std::string stored = Vantu::Keyfall::SaveBinarySongDataSystem::WriteDocument(doc);
    // Stored documents are ASCII only, so the reference is dumped that way too.
    EXPECT_EQ(stored, DocumentText(doc, true));
    EXPECT_EQ(Json::ToText(doc, -1, false), DocumentText(doc, false));

    // The other records of the tile folder, filled from the same document.
    Vantu::Keyfall::LevelDataModel level;
    level.songData = doc.songDataModel;
    for (const auto& tile : doc.titledata)
        for (const auto& note : tile.notes) level.noteData.push_back(note);
    // The same notes appear under two keys, so the writer passes through a long list twice in one
    // record.
    level.playbackData = level.noteData;
    Vantu::Keyfall::ParsedTilesData parsed;
    parsed.version = 3;
    parsed.listTiles = doc.titledata;
    Vantu::Keyfall::LongNotePlayedData held;
    held.timeStampBeginTouch = 12.345f;
    held.touchRelease = true;
    for (bool ascii : {false, true}) {
        EXPECT_EQ(Json::ToText(level, -1, ascii), DocumentText(level, ascii));
        EXPECT_EQ(Json::ToText(parsed, -1, ascii), DocumentText(parsed, ascii));
        EXPECT_EQ(Json::ToText(held, -1, ascii), DocumentText(held, ascii));
    }

    // Indented text still comes from the document; it reads back as the same record.
    Vantu::Keyfall::SongTileData back;
    ASSERT_TRUE(Json::FromText(Json::ToText(doc, 2, true), back));
    // Compared as text and not with doc itself: the cut poster address was replaced on writing, so
    // the record read back holds the replacement character, which is then written the same way
    // again.
    EXPECT_EQ(Json::ToText(back, -1, true), stored);
}

struct FloatCase {
    const char* name;
    float value;
    const char* text;
};

class FloatText : public testing::TestWithParam<FloatCase> {};

// Written with the float's own digits, not those of the double it widens to, on both roads.
TEST_P(FloatText, IsTheShortestThatReadsBackAsTheSameFloat) {
    const auto& c = GetParam();
    // Volatile keeps the multiplication below for run time; worked out by the compiler, it would
    // say nothing about the processor's present mode.
    volatile float smallest = std::numeric_limits<float>::denorm_min();
    const uint32_t bits = std::bit_cast<uint32_t>(c.value);
    // Tested on the bits, with a zero exponent and a nonzero fraction, because comparing floats
    // could itself treat the value as zero. Of the cases below only the smallest denormal is
    // affected; the others run in either mode.
    const bool subnormal = (bits & 0x7F800000u) == 0 && (bits & 0x007FFFFFu) != 0;
    if (subnormal && smallest * 2.0f == 0.0f)
        GTEST_SKIP() << "a library loaded into this process has the processor treat subnormals as zero";
    Leaf leaf = MakeLeaf("x", c.value, {});
    const std::string expected = std::string(R"({"label":"x","weight":)") + c.text + R"(,"marks":[]})";
    EXPECT_EQ(Json::ToText(leaf), expected);
    EXPECT_EQ(DocumentText(leaf, false), expected);
    Leaf back;
    ASSERT_TRUE(Json::FromText(expected, back));
    // Equal bits are stricter than equal floats, for which 0.0 and -0.0 are the same.
    EXPECT_EQ(std::bit_cast<uint32_t>(back.weight), std::bit_cast<uint32_t>(c.value));
}

// The texts also fix the form: a whole number keeps ".0" and an exponent has at least two digits.
// The literal 16777217.0f is already 16777216 in a float, so that is what must be written.
INSTANTIATE_TEST_SUITE_P(
    Floats, FloatText,
    testing::Values(FloatCase{"SecondsOfMusic", 12.3f, "12.3"}, FloatCase{"Tenth", 0.1f, "0.1"},
                    FloatCase{"Third", 1.0f / 3.0f, "0.33333334"}, FloatCase{"Speed", 1.12f, "1.12"},
                    FloatCase{"Half", 0.5f, "0.5"}, FloatCase{"Whole", 100.0f, "100.0"},
                    FloatCase{"Negative", -7.25f, "-7.25"},
                    FloatCase{"PastTwoToTheTwentyFour", 16777217.0f, "16777216.0"},
                    FloatCase{"Largest", 3.4028235e38f, "3.4028235e+38"},
                    FloatCase{"SmallestDenormal", 1e-45f, "1e-45"}, FloatCase{"Tiny", 1e-5f, "1e-05"}),
    [](const testing::TestParamInfo<FloatCase>& info) { return std::string(info.param.name); });

// Over every exponent: the text reads back as the very float, with no more significant digits than the
// shortest form the standard library finds for it.
TEST(JsonWriter, EveryFloatIsWrittenShortestAndReadsBackTheSame) {
    std::mt19937 random(5);
    // Counts digits regardless of notation, since the writer and to_chars may choose different
    // forms. The exponent is cut off and zeros at both ends are dropped: "100.0" gives 1000 and
    // counts as 1, "0.0120" gives 00120 and counts as 2. Zero itself counts as one digit.
    auto significantDigits = [](std::string text) {
        text = text.substr(0, text.find_first_of("eE"));
        std::string digits;
        for (char ch : text)
            if (ch >= '0' && ch <= '9') digits += ch;
        const auto first = digits.find_first_not_of('0');
        if (first == std::string::npos) return size_t{1};
        digits = digits.substr(first);
        return digits.find_last_not_of('0') + 1;
    };
    for (int k = 0; k < 200000; ++k) {
        // Even rounds take arbitrary bits, odd rounds replace them with thousandths below 1000.
        // Infinities and NaNs are skipped because they have no digits to compare.
        float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (k % 2) f = static_cast<float>(random() % 1000000) / 1000.0f;  // readings like 12.345
        if (!std::isfinite(f)) continue;
        const std::string text = Json::ToText(MakeLeaf("", f, {}));
        // Finds the number between the colon after "weight" and the comma before "marks". The
        // empty label makes sure the word is not met earlier.
        const auto from = text.find(":", text.find("weight")) + 1;
        const std::string number = text.substr(from, text.find(',', from) - from);
        char shortest[32];
        // Without a format or precision, to_chars gives the shortest digits that read back
        // exactly. It writes no terminating zero, so the text is built from the returned end.
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, f).ptr;
        ASSERT_EQ(std::strtof(number.c_str(), nullptr), f) << number;
        ASSERT_LE(significantDigits(number), significantDigits(std::string(shortest, end)))
            << number << " for " << std::string(shortest, end);
    }
}

}  // namespace
