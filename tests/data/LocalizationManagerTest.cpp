/*
 * Checks how translation text becomes a table and how lookups read it. The text is split into
 * lines, the lines into fields, and each field into an integer, a float or a string; the first
 * line names the columns and each later line becomes a row keyed by them. Lookups then combine a
 * row's ID with the current language, which is taken from the saved preference when a table loads.
 * The table, the language and the preference are static, so the table tests reset the manager
 * before and after each case. The last tests read the served table and map locale names to
 * languages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/SystemLanguage.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"

using Vantu::Utils::LocalizationManager;
using Vantu::Utils::LocalizedValue;
using Strings = std::vector<std::string>;

namespace {

// The splitters return views into the text they were given. Copying them allows a comparison with
// the expected strings; the text itself lives in the test parameter and so outlasts the views.
Strings ToStrings(const std::vector<std::string_view>& parts) {
    return Strings(parts.begin(), parts.end());
}

// Shared by the field and the line tests: a text and the pieces it should fall into.
struct SplitCase {
    const char* name;
    std::string text;
    Strings expected;
};

class FieldSplit : public testing::TestWithParam<SplitCase> {};
// A comma separates when the number of quotes after it is even, which means that it stands outside
// a quoted field. The quotes stay in the pieces, to be removed later when the value is parsed.
TEST_P(FieldSplit, CommasFollowedByAnEvenNumberOfQuotesSeparate) {
    EXPECT_EQ(ToStrings(LocalizationManager::SplitFields(GetParam().text)), GetParam().expected)
        << GetParam().text;
}
// In the doubled quotes case the first comma has six quotes after it and splits, the one after x
// has three and does not, and the last has none and splits. An empty text still gives one empty
// field, and a lone comma gives two.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldSplit,
    testing::Values(SplitCase{"Plain", "a,b", {"a", "b"}},
                    SplitCase{"QuotedComma", R"(k,"a,b",c)", {"k", R"("a,b")", "c"}},
                    SplitCase{"DoubledQuotes", R"(k,"say ""x, y""",z)", {"k", R"("say ""x, y""")", "z"}},
                    // odd quotes after: no split
                    SplitCase{"OddQuotesAfter", R"(a,b"c)", {R"(a,b"c)"}},
                    SplitCase{"QuotesInsideFields", R"(a"b,c"d,e)", {R"(a"b,c"d)", "e"}},
                    SplitCase{"OnlyAComma", ",", {"", ""}}, SplitCase{"Empty", "", {""}}),
    MuvraTest::NameField());

class LineSplit : public testing::TestWithParam<SplitCase> {};
// At each position the two-character separators are tried before the single ones, so a pair counts
// as one line end and not two.
TEST_P(LineSplit, SeparatorsTriedAsCrLfLfCrLfCr) {
    EXPECT_EQ(ToStrings(LocalizationManager::SplitLines(GetParam().text)), GetParam().expected);
}
// In "a\n\r\nb" the match is LF CR first, which leaves a lone LF and so an empty line between a
// and b. In "a\r\r\nb" the first CR matches alone, then CR LF as a pair, with the same result. A
// final separator leaves an empty last piece.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplit,
    testing::Values(SplitCase{"EverySeparator", "a\r\nb\n\rc\nd\re", {"a", "b", "c", "d", "e"}},
                    SplitCase{"LfBeforeCrLf", "a\n\r\nb", {"a", "", "b"}},
                    SplitCase{"CrBeforeCrLf", "a\r\r\nb", {"a", "", "b"}},
                    SplitCase{"TrailingLf", "a\n", {"a", ""}}, SplitCase{"Empty", "", {""}}),
    MuvraTest::NameField());

// The expected value carries its type as well as its content: an integer 12 and a string "12" are
// different values, although both show as 12.
struct ValueCase {
    const char* name;
    std::string field;
    LocalizedValue expected;
    std::string shown;
};
class CellValue : public testing::TestWithParam<ValueCase> {};
// The order matters: quotes at both ends go first, then backslashes, and only then is the rest
// tried as an integer, as a float, and otherwise kept as text.
TEST_P(CellValue, TrimsQuotesDropsBackslashesAndTriesIntegerThenFloat) {
    LocalizedValue value = LocalizationManager::ParseValue(GetParam().field);
    EXPECT_EQ(value, GetParam().expected) << GetParam().field;
    EXPECT_EQ(LocalizationManager::ToText(value), GetParam().shown);
}
// 2147483648 is one more than a 32 bit integer can hold, so it becomes a float. The inner quotes
// case loses one quote in front and all three at the end, but keeps the pair in the middle. In the
// escaped quote case the backslash shields the first quote from trimming and is dropped
// afterwards, so that quote survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellValue,
    testing::Values(ValueCase{"QuotedText", R"("OK")", std::string("OK"), "OK"},
                    ValueCase{"Integer", "12", int32_t(12), "12"}, ValueCase{"Float", "1.5", 1.5f, "1.5"},
                    ValueCase{"DoublyQuotedInteger", R"(""12"")", int32_t(12), "12"},
                    ValueCase{"NegativeWithSpaces", " -7 ", int32_t(-7), "-7"},
                    ValueCase{"LeadingZeros", "007", int32_t(7), "7"},
                    ValueCase{"PastTheIntegerRange", "2147483648", 2147483648.0f, "2147483648"},
                    ValueCase{"Exponent", "1e3", 1000.0f, "1000"},
                    ValueCase{"NoLeadingDigit", ".5", 0.5f, "0.5"},
                    ValueCase{"Backslashes", R"(a\b\)", std::string("ab"), "ab"},
                    ValueCase{"InnerQuotes", R"("say ""hi""")", std::string(R"(say ""hi)"), R"(say ""hi)"},
                    ValueCase{"EscapedQuote", R"(\"x")", std::string(R"("x)"), R"("x)"},
                    ValueCase{"TwoPoints", "1.2.3", std::string("1.2.3"), "1.2.3"},
                    ValueCase{"Empty", "", std::string(), ""}),
    MuvraTest::NameField());

class LocalizationTable : public MuvraTest::HeadlessTest {
protected:
    // The manager's state is static, so the reset keeps tables of other tests out. Saving
    // "english" fixes which language each load will pick up.
    void SetUp() override {
        LocalizationManager::Reset();
        LocalizationManager::SetSavedLanguage("english");
    }
    void TearDown() override { LocalizationManager::Reset(); }
    MuvraTest::TempFolder folder;
};

TEST_F(LocalizationTable, TheSavedLanguageDefaultsToEnglishAndIsTakenWhenATableLoads) {
    // Removes the preference stored during set-up, so "english" has to come from the default.
    Platform::PlayerPrefs::DeleteAll();
    EXPECT_EQ(LocalizationManager::SavedLanguage(), "english");
    Platform::PlayerPrefs::SetString("lan", "french");
    LocalizationManager::LoadLocalizationData("ID,english,french\nk,yes,oui\n");
    EXPECT_EQ(LocalizationManager::currentLanguage, "french");
    EXPECT_EQ(LocalizationManager::GetTranslation("k"), "oui");
    EXPECT_TRUE(log.Contains("detectedLanguage "));
}

TEST_F(LocalizationTable, QuotedWordIsFoundWithoutItsQuotes) {
    // The saved language from the set-up becomes current on loading, and the quotes around the
    // cell are gone by the time it is looked up.
    LocalizationManager::LoadLocalizationData("ID,english\nbtn_ok,\"OK\"\n");
    EXPECT_EQ(LocalizationManager::currentLanguage, "english");
    EXPECT_EQ(LocalizationManager::GetTranslation("btn_ok"), "OK");
}

// Five lines follow the header, counting the empty one after the last separator, and three rows
// remain. The row with an empty ID is dropped, and so is the fourth field "surplus", which has no
// column.
TEST_F(LocalizationTable, RowsKeepFileOrderAndOnlyHeaderColumns) {
    const auto& rows = LocalizationManager::LoadLocalizationData(
        "ID,english,french\r\n"
        "greet,\"Hello, you\",Salut,surplus\r\n"
        ",skipped,skipped\r\n"
        "count,12,1.5\r\n"
        "short,only english\r\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("english"), LocalizedValue(std::string("Hello, you")));
    EXPECT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[1].at("english"), LocalizedValue(int32_t(12)));
    EXPECT_EQ(rows[1].at("french"), LocalizedValue(1.5f));
    // A short line leaves the column out of its row altogether, without an empty value. Lookups
    // depend on this difference to pass such a row over.
    EXPECT_EQ(rows[2].count("french"), 0u);
    EXPECT_EQ(LocalizationManager::GetTranslation("count"), "12");
}

// A lookup takes the first row that has both the ID and the language. The first k has no French
// cell, so French finds "deux" in the second row while English stops at "first".
TEST_F(LocalizationTable, ARowWithoutTheLanguageIsPassedOverForALaterOneWithTheSameId) {
    LocalizationManager::LoadLocalizationData("ID,english,french\nk,first\nk,second,deux\n");
    LocalizationManager::currentLanguage = "french";
    EXPECT_EQ(LocalizationManager::GetTranslation("k"), "deux");
    LocalizationManager::currentLanguage = "english";
    EXPECT_EQ(LocalizationManager::GetTranslation("k"), "first");
}

// Lookups go through an index of the rows: it must follow every new table, also one of the same size
// in the same storage, and rows added to the list by hand.
TEST_F(LocalizationTable, LookupsFollowANewTableAndRowsAddedByHand) {
    LocalizationManager::LoadLocalizationData("ID,english\na,one\nb,two\n");
    EXPECT_EQ(LocalizationManager::GetTranslation("b"), "two");
    // This table has two rows like the one before, so an index that watched only the number of
    // rows would go on answering from the old one.
    LocalizationManager::LoadLocalizationData("ID,english\nb,deux\nc,trois\n");
    EXPECT_EQ(LocalizationManager::GetTranslation("b"), "deux");
    EXPECT_EQ(LocalizationManager::GetTranslation("a"), "");
    // A row added by hand needs the same shape as a loaded one: its ID under "ID" and a cell for
    // each language to be looked up.
    LocalizationManager::list.push_back({{"ID", std::string("d")}, {"english", std::string("four")}});
    EXPECT_EQ(LocalizationManager::GetTranslation("d"), "four");
}

TEST_F(LocalizationTable, MissesGiveEmptyTextAndLogReturningNull) {
    EXPECT_EQ(LocalizationManager::GetTranslation("anything"), "");  // nothing loaded yet
    // Cells are parsed in the ID column too, so this 12 is stored as an integer and does not match
    // the text "12".
    LocalizationManager::LoadLocalizationData("ID,english\n12,twelve\nk,v\n");
    EXPECT_EQ(LocalizationManager::GetTranslation("12"), "");  // a numeric ID is never found
    EXPECT_EQ(LocalizationManager::GetTranslation("absent"), "");
    EXPECT_TRUE(log.Contains("returning null"));
}

// A table needs at least one line with an ID after the header. Empty text and a row whose ID is
// blank must give an empty list, not an error.
TEST_F(LocalizationTable, HeaderOnlyOrSingleLineGivesAnEmptyTable) {
    for (const char* text : {"ID,english", "ID,english\n", "", "ID,english\n,x\n"}) {
        EXPECT_TRUE(LocalizationManager::LoadLocalizationData(text).empty()) << text;
    }
}

// The name is put in lower case and looked for among the columns of the first row. "German" has
// none, so nothing changes and no event is raised; "French" becomes "french", is saved under "lan"
// and raises the event once.
TEST_F(LocalizationTable, ChangeLanguageTakesOnlyAColumnOfTheFirstRowInLowerCase) {
    LocalizationManager::LoadLocalizationData("ID,english,french\nk,yes,oui\n");
    int raised = 0;
    // Only the address of this variable matters: it identifies the connection, so that it can be
    // removed below before the captured counter goes out of scope.
    int owner = 0;
    LocalizationManager::OnLanguageChange.Connect(&owner, [&] { ++raised; });
    LocalizationManager::ChangeLanguage("German");
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(LocalizationManager::currentLanguage, "english");
    LocalizationManager::ChangeLanguage("French");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(LocalizationManager::currentLanguage, "french");
    EXPECT_EQ(LocalizationManager::SavedLanguage(), "french");
    EXPECT_EQ(Platform::PlayerPrefs::GetString("lan"), "french");
    EXPECT_EQ(LocalizationManager::GetTranslation("k"), "oui");
    LocalizationManager::OnLanguageChange.Disconnect(&owner);
}

}  // namespace

namespace {

// The table the content server ships: every row has a text in every language, and the formats the
// screens fill take their argument.
TEST_F(LocalizationTable, TheServedTableHasEveryKeyInEveryLanguage) {
    // Binary mode hands over the line ends as they are in the file, leaving them to the splitter.
    std::ifstream in(std::string(MUVRA_SOURCE_DIR) + "/cdn/LocalizationData.csv", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto& rows = LocalizationManager::LoadLocalizationData(text);
    ASSERT_GE(rows.size(), 10u);
    const std::vector<std::string> languages{"english", "japanese", "vietnamese"};
    for (const auto& row : rows) {
        // Four cells are expected, one for each of the three languages and one for the ID. A line
        // that ends early gives fewer, since missing cells are not stored.
        ASSERT_EQ(row.size(), languages.size() + 1) << std::get<std::string>(row.at("ID"));
        for (const auto& language : languages) EXPECT_TRUE(row.count(language)) << language;
    }
    LocalizationManager::ChangeLanguage("Vietnamese");
    EXPECT_EQ(LocalizationManager::GetTranslation("ok"), "Đồng ý");
    // Lookups return the format unfilled, so the place for the argument must still be visible in
    // the text.
    EXPECT_NE(LocalizationManager::GetTranslation("more_star_to_unlock").find("{0}"), std::string::npos);
}

}  // namespace

namespace {

// Only the language part before the underscore or the dot counts, and it may stand alone as in
// "ko". The C locale and an empty name give "Unknown". A provider replaces the detection, and
// because it is static it is cleared again at the end.
TEST(SystemLanguage, NamesTheLanguageOfALocale) {
    using Vantu::Utils::SystemLanguage;
    EXPECT_EQ(SystemLanguage::FromLocale("ja_JP.UTF-8"), "Japanese");
    EXPECT_EQ(SystemLanguage::FromLocale("vi_VN"), "Vietnamese");
    EXPECT_EQ(SystemLanguage::FromLocale("ko"), "Korean");
    EXPECT_EQ(SystemLanguage::FromLocale("C.UTF-8"), "Unknown");
    EXPECT_EQ(SystemLanguage::FromLocale(""), "Unknown");
    SystemLanguage::SetProvider([] { return std::string("Russian"); });
    EXPECT_EQ(SystemLanguage::Get(), "Russian");
    SystemLanguage::SetProvider(nullptr);
}

}  // namespace
