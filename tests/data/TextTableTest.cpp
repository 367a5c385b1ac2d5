/*
 * Checks how TextTable reads a CSV of translations, picks a language and falls back when a text is
 * absent. The fixture loads kTable and selects English before each of its tests. Choosing a
 * language also stores it in PlayerPrefs, so a TempFolder keeps that choice from leaking between
 * tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/TextTable.h"

using Platform::TextTable;

namespace {

// Holds the awkward cells on purpose: a quoted comma, a quoted line break with doubled quotes, and
// an empty Vietnamese cell for btn_retry.
const char* kTable =
    "KEY,English,Vietnamese,Japanese\r\n"
    "er_download_ach_failed,\"Could not load achievements, retry?\",Không tải được,実績を読み込めません\r\n"
    "btn_retry,Retry,,再試行\r\n"
    "multi,\"two\nlines \"\"quoted\"\"\",hai,二\r\n";

class TextTableTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(table.Load(std::string_view(kTable)));
        ASSERT_TRUE(table.SetLanguage("English"));
    }
    // Declared before the table so that the preferences already point to the fresh folder when the
    // table is built, and the folder is removed after the table is gone.
    MuvraTest::TempFolder folder;
    TextTable table;
};

TEST_F(TextTableTest, ListsTheLanguagesOfTheHeaderInOrder) {
    EXPECT_EQ(table.knownLanguages(), (std::vector<std::string>{"English", "Vietnamese", "Japanese"}));
}

TEST_F(TextTableTest, LooksKeysUpInTheSelectedLanguage) {
    EXPECT_EQ(table.Get("er_download_ach_failed"), "Could not load achievements, retry?");
    EXPECT_EQ(table.Get("multi"), "two\nlines \"quoted\"");
    // Language names match regardless of case.
    ASSERT_TRUE(table.SetLanguage("japanese"));
    EXPECT_EQ(table.language(), "Japanese");  // the header's spelling
    EXPECT_EQ(table.Get("btn_retry"), "再試行");
}

TEST_F(TextTableTest, EmptyCellsFallBackToTheFirstLanguageAndUnknownKeysToThemselves) {
    ASSERT_TRUE(table.SetLanguage("Vietnamese"));
    EXPECT_EQ(table.Get("btn_retry"), "Retry");
    EXPECT_EQ(table.Get("no_such_key"), "no_such_key");
}

TEST_F(TextTableTest, AnUnknownLanguageChangesNothing) {
    ASSERT_TRUE(table.SetLanguage("Japanese"));
    EXPECT_FALSE(table.SetLanguage("Klingon"));
    EXPECT_EQ(table.language(), "Japanese");
}

TEST_F(TextTableTest, LoadingReplacesTheTableAndTheSavedLanguageIsLoadedAgain) {
    ASSERT_TRUE(table.SetLanguage("Vietnamese"));
    ASSERT_TRUE(table.Load(std::string_view("KEY,English,Vietnamese\nonly,One,Một\n")));
    // The key existed in the old table only, so getting the key itself back shows that loading
    // does not merge.
    EXPECT_EQ(table.Get("btn_retry"), "btn_retry");
    TextTable fresh;  // a later launch: same saved choice
    ASSERT_TRUE(fresh.Load(std::string_view("KEY,English,Vietnamese\nonly,One,Một\n")));
    // Load alone is not relied on to restore the choice; this call picks up the saved name.
    fresh.ReloadLanguage();
    EXPECT_EQ(Platform::PlayerPrefs::GetString("Language"), "Vietnamese");
    EXPECT_EQ(fresh.language(), "Vietnamese");
    EXPECT_EQ(fresh.Get("only"), "Một");
}

// Does not use the fixture, whose SetUp selects English and would hide the default.
TEST(TextTableLanguage, DefaultsToEnglishWhenNothingIsSaved) {
    MuvraTest::TempFolder folder;
    TextTable table;
    ASSERT_TRUE(table.Load(std::string_view(kTable)));
    EXPECT_EQ(table.language(), "English");
    EXPECT_EQ(table.Get("btn_retry"), "Retry");
}

// A failed load does not keep the previous table: the languages from SetUp are gone and keys come
// back as themselves.
TEST_F(TextTableTest, BytesWithoutALanguageColumnLeaveAnEmptyTable) {
    EXPECT_FALSE(table.Load(std::string_view("KEY\nbtn_retry\n")));
    EXPECT_TRUE(table.knownLanguages().empty());
    EXPECT_EQ(table.Get("btn_retry"), "btn_retry");
}

}  // namespace
