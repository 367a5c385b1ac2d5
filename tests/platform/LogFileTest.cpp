/*
 * Checks the log's file output: which lines reach it, how it rotates, and what happens when it
 * cannot be opened. The log is shared static state, so a test opens a file, writes through the
 * usual calls, closes it and reads the text back from disk. Closing comes before reading, so that
 * the finished file is what gets examined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/TempFolder.h"
#include "platform/Log.h"
#include "support/FileText.h"

using MuvraTest::ReadFile;

using namespace Platform;

namespace {

class LogFile : public testing::Test {
protected:
    // Closes the file even when a test stops early on a failed assertion, and does so before the
    // folder member is destroyed.
    void TearDown() override { Log::CloseFile(); }
    std::filesystem::path File() const { return folder.path() / "logs" / "muvra.log"; }
    MuvraTest::TempFolder folder;
};

TEST_F(LogFile, TakesInfoLinesTheConsoleDrops) {
    // Info and Warning both rank below Error, so finding them in the file proves that it does not
    // follow the console's threshold.
    ASSERT_EQ(Log::ConsoleLevel(), LogLevel::Error);  // the tests' own console threshold
    ASSERT_TRUE(Log::OpenFile(File()));
    Log::Info("initializing game");
    Log::Warning("Error downloading store data timed out");
    Log::CloseFile();
    const std::string text = ReadFile(File());
    EXPECT_NE(text.find("info initializing game"), std::string::npos) << text;
    EXPECT_NE(text.find("warning Error downloading store data timed out"), std::string::npos) << text;
}

TEST_F(LogFile, RotatesSoTheFolderStaysBounded) {
    constexpr std::size_t kMax = 4000;
    ASSERT_TRUE(Log::OpenFile(File(), kMax, 2));
    // Each message has at least 25 characters, so 2000 of them exceed 50,000 bytes against the
    // 12,000 that three files may hold. Old lines must therefore be dropped, not just moved along.
    for (int i = 0; i < 2000; ++i) Log::Info("line " + std::to_string(i) + " of a long start-up");
    Log::CloseFile();

    std::uintmax_t total = 0;
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(File().parent_path())) {
        total += e.file_size();
        ++files;
    }
    EXPECT_EQ(files, 3);  // the current file and two older ones
    EXPECT_LE(total, 3 * kMax);
    const std::string current = ReadFile(File());
    EXPECT_NE(current.find("line 1999 "), std::string::npos);
    EXPECT_EQ(ReadFile(File().parent_path() / "muvra.2.log").find("line 0 "), std::string::npos);
}

TEST_F(LogFile, ProgressKeepsOnlyItsStartAndEndInTheFile) {
    ASSERT_TRUE(Log::OpenFile(File()));
    // Sends 0%, 10% and so on up to 100%. The 50% line stands for the steps in between, which the
    // file leaves out.
    for (int i = 0; i <= 10; ++i) Log::Progress("download song_a", i / 10.0f);
    Log::CloseFile();
    const std::string text = ReadFile(File());
    EXPECT_NE(text.find("download song_a 0%"), std::string::npos) << text;
    EXPECT_NE(text.find("download song_a 100%"), std::string::npos) << text;
    EXPECT_EQ(text.find("download song_a 50%"), std::string::npos) << text;
}

TEST_F(LogFile, AFolderThatCannotBeMadeLeavesNoFileOpen) {
    std::ofstream(folder.path() / "plain") << "x";  // a file where the folder would go
    EXPECT_FALSE(Log::OpenFile(folder.path() / "plain" / "muvra.log"));
    EXPECT_TRUE(Log::FilePath().empty());
    Log::Info("still written to the taps and the console");
}

}  // namespace
