/*
 * Checks how catalogue text becomes a StoreDataModel, and how much of it a fault costs. The cases
 * follow three levels: a bad header rejects the whole text and leaves the model alone, a bad cell
 * or a record of the wrong length costs that one song, and overlong display text is merely
 * shortened. Most cases start from one valid header and row and alter a single piece of it, so the
 * result can be traced to that change. The last group measures memory use on very large input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/catalogue/StoreDataParser.h"
#include "support/AllocationCounter.h"
#include "support/CaseName.h"

using namespace Vantu::Keyfall;
using Result = StoreDataParser::Result;

namespace {

// Columns are matched by these exact names, including case, and their order is free. The tests
// damage copies of this text to produce header errors.
const std::string kHeader =
    "ID,name,author,songURL,posterUrl,fileVersion,storeID,price,starsToUnlock,maxBPM,tickPerTile,"
    "speedModifier,baseSpeed,1crownSpeed,2crownSpeed,3crownSpeed,4crownSpeed,speedPerStar,type,TryWithAds\n";

// Writes a valid row of twenty cells. The numbers are mostly distinct, so a cell landing in the
// wrong field shows up, and so Replace can find a cell by its value. The name goes in unescaped: a
// caller wanting a comma in it must pass the quotes too.
std::string Row(int id, const std::string& name, int type) {
    return std::to_string(id) + "," + name + ",Author,a/b.mp3,poster" + std::to_string(id) + ",3,song" +
           std::to_string(id) + ",150,6,120,48,1.25,1,1.1,1.2,1.3,1.4,9.9," + std::to_string(type) + ",1\n";
}

// Reduces a list to its store IDs in list order, so one comparison checks content, count and order
// together.
std::vector<std::string> StoreIds(const std::vector<SongDataModel>& songs) {
    std::vector<std::string> ids;
    for (auto& s : songs) ids.push_back(s.storeID);
    return ids;
}

// Some fields are named differently from their columns: price fills pricePrimary and fileVersion
// fills version. speedTable collects baseSpeed followed by the four crown speeds. The speedPerStar
// cell holds 9.9, yet the field stays empty, so that column is required in the header but its
// value is not used.
TEST(StoreDataParser, EveryColumnLandsInItsField) {
    StoreDataModel store;
    ASSERT_EQ(StoreDataParser::Parse(kHeader + Row(7, "Seven", 0), store), Result::Parsed);
    ASSERT_EQ(store.listAllSongs.size(), 1u);
    const SongDataModel& s = store.listAllSongs[0];
    EXPECT_EQ(s.ID, 7);
    EXPECT_EQ(s.name, "Seven");
    EXPECT_EQ(s.author, "Author");
    EXPECT_EQ(s.songURL, "a/b.mp3");
    EXPECT_EQ(s.posterURL, "poster7");
    EXPECT_EQ(s.version, 3);
    EXPECT_EQ(s.storeID, "song7");
    EXPECT_EQ(s.pricePrimary, 150);
    EXPECT_EQ(s.starsToUnlock, 6);
    EXPECT_FLOAT_EQ(s.maxBPM, 120.0f);
    EXPECT_EQ(s.tickPerTile, 48);
    EXPECT_FLOAT_EQ(s.speedModifier, 1.25f);
    EXPECT_EQ(s.speedTable, (std::vector<float>{1.0f, 1.1f, 1.2f, 1.3f, 1.4f}));
    EXPECT_TRUE(s.speedPerStar.empty());
    EXPECT_EQ(s.type, SongItemType::Normal);
    EXPECT_EQ(s.TrywithAds, 1);
    EXPECT_TRUE(s.singerNames.empty() && s.Actors.empty() && s.Genre.empty() && s.musicDirector.empty() &&
                s.lyricist.empty());
}

// Type 1 goes to the hot list and type 2 to the new list, each in addition to the full list; type
// 3 appears only in the full one. The preset version 42 survives, since stamping it is the
// caller's task.
TEST(StoreDataParser, TypesFillTheHotAndNewListsInTableOrder) {
    StoreDataModel store;
    store.version = 42;
    std::string csv =
        kHeader + Row(1, "a", 1) + Row(2, "b", 2) + Row(3, "c", 3) + Row(4, "d", 1) + Row(5, "e", 0);
    ASSERT_EQ(StoreDataParser::Parse(csv, store), Result::Parsed);
    EXPECT_EQ(StoreIds(store.listAllSongs),
              (std::vector<std::string>{"song1", "song2", "song3", "song4", "song5"}));
    EXPECT_EQ(StoreIds(store.listHotSongs), (std::vector<std::string>{"song1", "song4"}));
    EXPECT_EQ(StoreIds(store.listNewSongs), (std::vector<std::string>{"song2"}));
    EXPECT_EQ(store.version, 42);
    ASSERT_NE(store.GetSongDataModelById(3), nullptr);
    EXPECT_EQ(store.GetSongDataModelById(3)->storeID, "song3");
    EXPECT_EQ(store.GetSongDataModelById(99), nullptr);
}

// A header without rows is a valid empty catalogue, not empty text. It therefore returns Parsed
// and clears the songs from the earlier call.
TEST(StoreDataParser, HeaderOnlyGivesThreeEmptyListsAndReplacesTheOldOnes) {
    StoreDataModel store;
    ASSERT_EQ(StoreDataParser::Parse(kHeader + Row(1, "a", 1), store), Result::Parsed);
    ASSERT_EQ(StoreDataParser::Parse(kHeader, store), Result::Parsed);
    EXPECT_TRUE(store.listAllSongs.empty());
    EXPECT_TRUE(store.listHotSongs.empty());
    EXPECT_TRUE(store.listNewSongs.empty());
}

TEST(StoreDataParser, RecordsOfAnotherLengthAreSkippedAndLaterOnesRead) {
    std::string shortRow = Row(2, "b", 0);
    // Cuts from the last comma, which removes the line break as well, leaving nineteen cells; the
    // break is put back next. The extra "\n" in the parsed text adds a blank line, which must be
    // passed over in the same way.
    shortRow.erase(shortRow.rfind(','));  // one field fewer
    shortRow += "\n";
    StoreDataModel store;
    ASSERT_EQ(StoreDataParser::Parse(kHeader + Row(1, "a", 0) + shortRow + "\n" + Row(3, "c", 0), store),
              Result::Parsed);
    EXPECT_EQ(StoreIds(store.listAllSongs), (std::vector<std::string>{"song1", "song3"}));
}

// Inside a quoted cell a comma is plain text and two quotes stand for one, so the cell "The
// ""Best""" is read as The "Best". Splitting on commas alone would give the first row an extra
// cell and lose it.
TEST(StoreDataParser, QuotedNamesKeepCommasAndDoubledQuotes) {
    StoreDataModel store;
    ASSERT_EQ(StoreDataParser::Parse(kHeader + Row(1, "\"Hey, you\"", 0) + Row(2, "\"The \"\"Best\"\"\"", 0),
                                     store),
              Result::Parsed);
    ASSERT_EQ(store.listAllSongs.size(), 2u);
    EXPECT_EQ(store.listAllSongs[0].name, "Hey, you");
    EXPECT_EQ(store.listAllSongs[1].name, "The \"Best\"");
}

// The header is reversed and the lines end in CRLF. ID is now the last cell, so a carriage return
// left on it would spoil the number 12. Reading right to left, baseSpeed 1 and crown speeds 2 to 5
// give the table 1, 2, 3, 4, 5.
TEST(StoreDataParser, ColumnsMayComeInAnyOrder) {
    std::string csv =
        "TryWithAds,type,speedPerStar,4crownSpeed,3crownSpeed,2crownSpeed,1crownSpeed,baseSpeed,"
        "speedModifier,"
        "tickPerTile,maxBPM,starsToUnlock,price,storeID,fileVersion,posterUrl,songURL,author,name,ID\r\n"
        "0,2,,5,4,3,2,1,0.5,96,90,0,10,late,1,p,,me,Late,12\r\n";
    StoreDataModel store;
    ASSERT_EQ(StoreDataParser::Parse(csv, store), Result::Parsed);
    ASSERT_EQ(store.listNewSongs.size(), 1u);
    EXPECT_EQ(store.listNewSongs[0].ID, 12);
    EXPECT_EQ(store.listNewSongs[0].speedTable, (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(store.listNewSongs[0].songURL.empty());
}

// Empty text has a result of its own and is recognised before the lists are cleared, so the caller
// can keep using the old catalogue.
TEST(StoreDataParser, EmptyTextChangesNothing) {
    StoreDataModel store;
    StoreDataParser::Parse(kHeader + Row(1, "a", 0), store);
    EXPECT_EQ(StoreDataParser::Parse("", store), Result::EmptyText);
    EXPECT_EQ(store.listAllSongs.size(), 1u);
}

struct MalformedCase {
    std::string csv;
    std::string message;
};
class MalformedStore : public testing::TestWithParam<MalformedCase> {};

// The model is filled first, because only an existing song can show that a rejected text was not
// partly applied.
TEST_P(MalformedStore, IsReportedNamingColumnAndRecordAndLeavesTheCatalogue) {
    StoreDataModel store;
    StoreDataParser::Parse(kHeader + Row(1, "a", 0), store);
    std::string error;
    EXPECT_EQ(StoreDataParser::Parse(GetParam().csv, store, &error), Result::Malformed);
    EXPECT_EQ(error, GetParam().message);
    ASSERT_EQ(store.listAllSongs.size(), 1u);
    EXPECT_EQ(store.listAllSongs[0].storeID, "song1");
}

// Changes the first occurrence only. The text must contain it: otherwise find gives npos and
// std::string::replace throws std::out_of_range, so a mistyped case fails loudly and does not test
// an unchanged row.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    return s.replace(s.find(from), from.size(), to);
}

// The second case shows that "Author" does not satisfy "author". In the third, speedPerStar is
// missing and price appears twice; the repeated name is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedStore,
    testing::Values(MalformedCase{Replace(kHeader, "starsToUnlock,", "") + Row(1, "a", 0),
                                  "record 0, column \"starsToUnlock\": missing from the header"},
                    MalformedCase{Replace(kHeader, "author", "Author"),
                                  "record 0, column \"author\": missing from the header"},
                    MalformedCase{Replace(kHeader, "speedPerStar", "price"),
                                  "record 0, column \"price\": named twice in the header"}),
    [](const auto& info) { return MuvraTest::CaseName(info.param.message); });

// One bad cell costs its song only: the records around it are read, and the skipped one is named.
struct BadCellCase {
    const char* from;  // the second row's cell (with its commas) and what replaces it
    std::string to;
    std::string message;
};
class BadCell : public testing::TestWithParam<BadCellCase> {};

// The damaged row sits between two good ones, which shows that reading resumes at the right place.
// With the header as record 0, it is record 2. The call still returns Parsed, and the fault is
// told through the skipped list.
TEST_P(BadCell, SkipsItsRecordNamingRecordAndColumnAndReadsTheRest) {
    StoreDataModel store;
    std::string error;
    std::vector<std::string> skipped;
    const auto& c = GetParam();
    ASSERT_EQ(StoreDataParser::Parse(
                  kHeader + Row(1, "a", 0) + Replace(Row(2, "b", 0), c.from, c.to) + Row(3, "c", 0), store,
                  &error, &skipped),
              Result::Parsed)
        << error;
    EXPECT_EQ(StoreIds(store.listAllSongs), (std::vector<std::string>{"song1", "song3"}));
    EXPECT_EQ(skipped, std::vector<std::string>{"record 2, column " + c.message});
}

// Twenty nines overflow and are told apart from text that is no number. "nan" and "inf" are
// refused, though C's own float conversion accepts them. maxBPM must be a whole number even though
// its field is a float, so 120.5 fails. An overlong storeID costs the song, because a shortened
// identifier would be a different one.
INSTANTIATE_TEST_SUITE_P(
    Cells, BadCell,
    testing::Values(
        BadCellCase{",150,", ",99999999999999999999,", "\"price\": \"99999999999999999999\" is out of range"},
        BadCellCase{",150,", ",lots,", "\"price\": \"lots\" is not a number"},
        BadCellCase{",1.25,", ",nan,", "\"speedModifier\": \"nan\" is not a number"},
        BadCellCase{",1.25,", ",inf,", "\"speedModifier\": \"inf\" is not a number"},
        BadCellCase{",1.25,", ",fast,", "\"speedModifier\": \"fast\" is not a number"},
        BadCellCase{",120,", ",120.5,", "\"maxBPM\": \"120.5\" is not a number"},
        BadCellCase{",1\n", ",\n", "\"TryWithAds\": \"\" is not a number"},
        BadCellCase{",song2,", "," + std::string(2000, 's') + ",",
                    "\"storeID\": 2000 bytes is longer than 1024"},
        BadCellCase{",48,", ",-96,",
                    "\"tickPerTile\": -96 is outside 1 to 524272: no run can be played at this value"}),
    [](const auto& info) { return MuvraTest::CaseName(info.param.message.substr(0, 60)); });

TEST(StoreDataParser, LongTitlesAndAuthorsAreCutAtACharacterAndTheSongKept) {
    // 10,000 two-byte letters: the cut may not split one.
    std::string author;
    for (int i = 0; i < 10000; ++i) author += "\xD7\x90";  // Hebrew alef
    StoreDataModel store;
    ASSERT_EQ(
        StoreDataParser::Parse(
            kHeader + Replace(Row(1, std::string(5000, 'n'), 0), ",Author,", "," + author + ","), store),
        Result::Parsed);
    ASSERT_EQ(store.listAllSongs.size(), 1u);
    EXPECT_EQ(store.listAllSongs[0].name, std::string(StoreDataParser::MAX_SHOWN_TEXT_BYTES, 'n'));
    std::string cutAuthor;
    // Each letter takes two bytes, so half the byte limit in letters is the longest text that
    // fits.
    for (size_t i = 0; i < StoreDataParser::MAX_SHOWN_TEXT_BYTES / 2; ++i) cutAuthor += "\xD7\x90";
    EXPECT_EQ(store.listAllSongs[0].author, cutAuthor);
}

// Numbers that read but cannot give a run: a board that stands still, or one no player can follow.
struct UnplayableSongCase {
    const char* name;
    const char* from;  // the row's cell (with its commas) and what replaces it
    const char* to;
    const char* message;
};
class UnplayableSong : public testing::TestWithParam<UnplayableSongCase> {};

// Passing nullptr for the error text is allowed when only the skipped list is wanted. The ending
// shared by all messages is added here, leaving the cases to state just the column, value and
// range.
TEST_P(UnplayableSong, IsSkippedNamingRecordAndColumn) {
    StoreDataModel store;
    std::vector<std::string> skipped;
    const auto& c = GetParam();
    EXPECT_EQ(StoreDataParser::Parse(kHeader + Row(1, "a", 0) + Replace(Row(2, "b", 0), c.from, c.to), store,
                                     nullptr, &skipped),
              Result::Parsed);
    EXPECT_EQ(skipped, std::vector<std::string>{std::string("record 2, column ") + c.message +
                                                ": no run can be played at this value"});
    ASSERT_EQ(store.listAllSongs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, UnplayableSong,
    testing::Values(
        UnplayableSongCase{"NegativeTicksPerTile", ",48,", ",-96,",
                           "\"tickPerTile\": -96 is outside 1 to 524272"},
        UnplayableSongCase{"HugeTicksPerTile", ",48,", ",2147483647,",
                           "\"tickPerTile\": 2147483647 is outside 1 to 524272"},
        UnplayableSongCase{"NoSpeedModifier", ",1.25,", ",0,", "\"speedModifier\": 0 is outside 0.1 to 10"},
        UnplayableSongCase{"BackwardsSpeedModifier", ",1.25,", ",-1,",
                           "\"speedModifier\": -1 is outside 0.1 to 10"},
        UnplayableSongCase{"StillFactor", ",1.1,", ",1e-30,", "\"1crownSpeed\": 1e-30 is outside 0.1 to 10"},
        UnplayableSongCase{"NoFactor", ",1.2,", ",0,", "\"2crownSpeed\": 0 is outside 0.1 to 10"},
        UnplayableSongCase{"BackwardsFactor", ",1.3,", ",-1,", "\"3crownSpeed\": -1 is outside 0.1 to 10"},
        UnplayableSongCase{"RunawayFactor", ",1.4,", ",3e38,", "\"4crownSpeed\": 3e+38 is outside 0.1 to 10"},
        UnplayableSongCase{"RunawayBaseSpeed", ",1.25,1,", ",1.25,11,",
                           "\"baseSpeed\": 11 is outside 0.1 to 10"}),
    [](const testing::TestParamInfo<UnplayableSongCase>& info) { return std::string(info.param.name); });

// A baseSpeed of 0 lifts the range check from the whole table, so even the -1 in 2crownSpeed is
// stored as given. With a non-zero base speed, such a factor would cost the song, as in the cases
// above.
TEST(StoreDataParser, ASongWhoseFirstSpeedIsZeroPlaysTheDefaultTable) {
    StoreDataModel store;
    ASSERT_EQ(StoreDataParser::Parse(kHeader + Replace(Row(1, "a", 0), ",1,1.1,1.2,1.3,1.4,", ",0,0,-1,0,0,"),
                                     store),
              Result::Parsed);
    EXPECT_EQ(store.listAllSongs.at(0).speedTable, (std::vector<float>{0, 0, -1, 0, 0}));
}

// What the text looks like must not decide what is reserved: a hostile catalogue of 2 MiB is read with
// allocations the size of what it really holds (no song, or one long record).
struct HostileTable {
    const char* name;
    std::string text;
    Result result;
};

class HostileCatalogue : public testing::TestWithParam<HostileTable> {};

TEST_P(HostileCatalogue, IsReadWithAllocationsBoundedByWhatItHolds) {
    StoreDataModel store;
    // Reset directly before the call, after the 2 MiB parameter already exists, so that only
    // blocks requested from here on are counted.
    MuvraTest::ResetLargestAllocation();
    EXPECT_EQ(StoreDataParser::Parse(GetParam().text, store), GetParam().result);
    EXPECT_TRUE(store.listAllSongs.empty());
    // The text itself is 2 MiB; no single block may be much more than the usual hundred songs.
    EXPECT_LT(MuvraTest::LargestAllocation(), 1024u * 1024u);
}

// Each text has 2,097,152 repeated characters. Reserving one song per line break, or one cell per
// comma, would ask for millions of entries. The line breaks hold no records, the commas after the
// header form one record of the wrong length, and the commas alone make a header without the
// required names.
INSTANTIATE_TEST_SUITE_P(
    Tables, HostileCatalogue,
    testing::Values(HostileTable{"BlankLinesAfterTheHeader", kHeader + std::string(2 << 20, '\n'),
                                 Result::Parsed},
                    HostileTable{"OneRecordOfCommas", kHeader + std::string(2 << 20, ','), Result::Parsed},
                    HostileTable{"AHeaderOfCommas", std::string(2 << 20, ','), Result::Malformed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
