/*
 * Exercises PlayerPrefs as a static store backed by one JSON file: values are set by key, handed
 * to disk by a save, and read back after SetDirectory is called again, which drops what is in
 * memory. The fixture gives each test its own folder and captures the log, so a test can plant a
 * broken file and see both the recovery and the message. A save reports the hand-over to the
 * writer thread; Flush reports whether the write landed.
 */
#include "platform/prefs/PlayerPrefs.h"
#include "platform/storage/FileWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Platform;

namespace {
class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetDirectory(dir.path()); }
    // PlayerPrefs is static and outlives the fixture, so it is pointed away from `dir` before that
    // folder is destroyed.
    void TearDown() override { PlayerPrefs::SetDirectory(other.path()); }
    std::string FileText() {
        std::ifstream in(PlayerPrefs::filePath());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    MuvraTest::TempDirectory dir, other;
    MuvraTest::LogCapture log;
};
}  // namespace

TEST_F(PlayerPrefsTest, TypedValuesSurviveASaveAndReload) {
    PlayerPrefs::SetInt("music", 0);
    PlayerPrefs::SetFloat("timing", 0.25f);
    PlayerPrefs::SetString("language", "Tiếng Việt");
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetDirectory(dir.path());  // forget, read the file again
    // The default 1 differs from the stored 0, so a lost key cannot pass for a saved zero.
    EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("timing"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("language"), "Tiếng Việt");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp"));
}

TEST_F(PlayerPrefsTest, WrongTypeOrMissingKeyGivesTheDefault) {
    PlayerPrefs::SetInt("count", 3);
    PlayerPrefs::SetString("name", "x");
    PlayerPrefs::SetFloat("f", 2.0f);
    // An int is not widened to a float: the stored 3 is ignored and the default comes back.
    EXPECT_EQ(PlayerPrefs::GetFloat("count", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);  // a float is not an int, even a whole one
    EXPECT_EQ(PlayerPrefs::GetString("count", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);
    EXPECT_TRUE(PlayerPrefs::HasKey("count"));
    PlayerPrefs::DeleteKey("count");
    EXPECT_FALSE(PlayerPrefs::HasKey("count"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreNotOnDisk) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetDirectory(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, CorruptFileIsLoggedAndTreatedAsEmpty) {
    // A truncated object, well-formed JSON whose root is an array, and bytes that are not UTF-8:
    // each counts as no preferences at all.
    for (const char* contents : {"{\"music\": 1", "[1,2]", "\xff\xfe"}) {
        dir.Write("prefs.json", contents);
        PlayerPrefs::SetDirectory(dir.path());
        // Cleared after SetDirectory, so the one error counted below is logged when HasKey first
        // needs the file.
        log.lines.clear();
        EXPECT_FALSE(PlayerPrefs::HasKey("music")) << contents;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << contents;
        PlayerPrefs::SetInt("music", 1);
        EXPECT_TRUE(PlayerPrefs::Save());
        // Without this wait the file could be read before the writer thread has replaced it.
        EXPECT_TRUE(Platform::FileWriter::Flush());
        EXPECT_EQ(FileText(), "{\n  \"music\": 1\n}");
    }
}

// The player's support mail can carry what the unreadable file held.
TEST_F(PlayerPrefsTest, AnUnreadableFileIsKeptBesideTheNewOne) {
    const char* contents[] = {"{\"music\": 1", "\xff\xfe"};
    for (const char* text : contents) {
        dir.Write("prefs.json", text);
        PlayerPrefs::SetDirectory(dir.path());
        EXPECT_FALSE(PlayerPrefs::HasKey("music"));
    }
    auto read = [&](const char* name) {
        std::ifstream in(dir.path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read("prefs.json.unreadable"), contents[0]);
    // The second bad file takes a numbered name, so the first copy still holds its own bytes.
    EXPECT_EQ(read("prefs.json.unreadable-2"), contents[1]);
    EXPECT_TRUE(log.Contains("kept as prefs.json.unreadable-2"));
    PlayerPrefs::SetInt("music", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(read("prefs.json.unreadable"), contents[0]) << "a save overwrote the kept copy";
}

TEST_F(PlayerPrefsTest, SaveIntoAnUnwritablePlaceFailsAndKeepsTheValues) {
    dir.Write("blocker", "a file, not a folder");
    // A path below a regular file cannot become a folder, whatever the user's permissions.
    PlayerPrefs::SetDirectory(dir.path() / "blocker");
    PlayerPrefs::SetInt("a", 5);
    // Handed to the writer thread; the failure shows when the write lands.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(Platform::FileWriter::Flush());
    EXPECT_TRUE(log.Contains("PlayerPrefs: cannot write"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
}
