#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/local/JsonLinesFile.h"
#include "support/TempDirectory.h"

using Platform::JsonLinesFile;
using Platform::Json::Value;
namespace fs = std::filesystem;

namespace {

Value Event(int n) {
    return Value{{"event", "song_start"}, {"n", n}};
}

std::vector<int> Numbers(const std::vector<Value>& lines) {
    std::vector<int> numbers;
    for (const auto& l : lines) numbers.push_back(l["n"].get<int>());
    return numbers;
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The inode identifies the file behind a path, so an unchanged number shows the file was not
// swapped for a new one of the same name.
ino_t Inode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

class JsonLinesFileTest : public testing::Test {
protected:
    MuvraTest::TempDirectory dir;
    // The logs folder does not exist yet, so a log opened here has to create it.
    fs::path path = dir.path() / "logs" / "events.jsonl";
};

}  // namespace

TEST_F(JsonLinesFileTest, LinesAreAppendedToTheOneFileAndWhatWasThereStaysUntouched) {
    {
        JsonLinesFile first(path);
        std::string error;
        ASSERT_TRUE(first.Append(Event(1), &error)) << error;
        first.Flush();
    }
    const std::string before = Contents(path);
    const ino_t inode = Inode(path);
    // A reader that holds the file open, as a shipping agent would, sees every later line.
    std::ifstream follower(path, std::ios::binary);

    // A second object on the same path stands for a restarted program that finds an earlier log.
    JsonLinesFile again(path);
    for (int n = 2; n <= 200; ++n) ASSERT_TRUE(again.Append(Event(n), nullptr));
    again.Flush();

    EXPECT_EQ(Inode(path), inode);  // appended in place, never replaced by a rewritten copy
    const std::string after = Contents(path);
    EXPECT_EQ(after.substr(0, before.size()), before);
    std::vector<int> seen;
    for (std::string line; std::getline(follower, line);)
        seen.push_back(Platform::Json::Parse(line).value()["n"]);
    // The reader was opened when the file held one line; that line and the 199 appended since make
    // 200.
    EXPECT_EQ(seen.size(), 200u);
    auto back = JsonLinesFile::Read(path);
    EXPECT_EQ(back.skipped, 0);
    ASSERT_EQ(back.lines.size(), 200u);
    EXPECT_EQ(back.lines.front(), Event(1));
    EXPECT_EQ(back.lines.back(), Event(200));
}

TEST_F(JsonLinesFileTest, ALineCutShortByAKillIsSkippedAndSpoilsNothingAfterIt) {
    fs::create_directories(path.parent_path());
    // The last line has neither a closing brace nor a newline. The log must end it before writing
    // event 3, or that event would be glued to the fragment and lost with it.
    std::ofstream(path, std::ios::binary) << R"({"event":"song_start","n":1})"
                                             "\n"
                                          << R"({"event":"song_over","n":2,"sco)";
    {
        JsonLinesFile file(path);
        ASSERT_TRUE(file.Append(Event(3), nullptr));
        ASSERT_TRUE(file.Append(Event(4), nullptr));
    }  // leaving writes what is queued
    auto back = JsonLinesFile::Read(path);
    EXPECT_EQ(Numbers(back.lines), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(back.skipped, 1);
}

TEST_F(JsonLinesFileTest, AFullFileIsRotatedSoTheLogStaysBoundedAndKeepsTheNewestLinesInOrder) {
    JsonLinesFile::Limits limits;
    limits.maxBytes = 300;
    limits.keptFiles = 2;
    JsonLinesFile file(path, limits);
    // The one is for the newline. All numbers used here have three digits, so all lines are
    // equally long. Written without spaces a line takes 31 bytes, so nine of them, 279 bytes, fit
    // into 300.
    const auto lineBytes = Platform::Json::Dump(Event(100)).size() + 1;
    for (int n = 100; n < 400; ++n) ASSERT_TRUE(file.Append(Event(n), nullptr));
    file.Flush();

    std::uintmax_t total = 0;
    for (const fs::path& p : {path, JsonLinesFile::Rotated(path, 1), JsonLinesFile::Rotated(path, 2)}) {
        ASSERT_TRUE(fs::exists(p)) << p;
        EXPECT_LE(fs::file_size(p), limits.maxBytes) << p;
        total += fs::file_size(p);
    }
    // Two rotated files are kept, so a third would mean the oldest was not dropped.
    EXPECT_FALSE(fs::exists(JsonLinesFile::Rotated(path, 3)));
    // Each rotated file was filled as far as a whole line allows.
    EXPECT_GT(fs::file_size(JsonLinesFile::Rotated(path, 1)), limits.maxBytes - lineBytes);

    auto back = JsonLinesFile::ReadAll(path, limits.keptFiles);
    EXPECT_EQ(back.skipped, 0);
    // With lines of equal length, the byte total shows that each line on disk was read back.
    ASSERT_EQ(back.lines.size() * lineBytes, total);
    const std::vector<int> numbers = Numbers(back.lines);
    // The newest number is 399 and the rest must lead up to it without a gap: if 21 lines are
    // left, they run from 379 to 399.
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], 400 - static_cast<int>(numbers.size()) + static_cast<int>(i));
}

TEST_F(JsonLinesFileTest, AFileAlreadyPastItsLimitIsRotatedBeforeTheNextLine) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(500, 'x') << "\n";
    JsonLinesFile::Limits limits;
    limits.maxBytes = 300;
    limits.keptFiles = 1;
    {
        JsonLinesFile file(path, limits);
        ASSERT_TRUE(file.Append(Event(1), nullptr));
    }
    // The oversized file is moved as it is, 500 characters and a newline, and the new line starts
    // a fresh file.
    EXPECT_EQ(fs::file_size(JsonLinesFile::Rotated(path, 1)), 501u);
    EXPECT_EQ(Numbers(JsonLinesFile::Read(path).lines), std::vector<int>{1});
}

struct RefusedCase {
    const char* name;
    // A function instead of a path, because the cases are built before the test's temporary
    // directory exists.
    std::string (*where)(const fs::path& dir);  // the log's path
    size_t maxQueuedBytes;
    const char* reason;
};

class JsonLinesFileRefuses : public JsonLinesFileTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(JsonLinesFileRefuses, ALineThatCannotBeTakenIsRefusedWithTheReason) {
    const auto& c = GetParam();
    const std::string where = c.where(dir.path());
    JsonLinesFile::Limits limits;
    limits.maxQueuedBytes = c.maxQueuedBytes;
    JsonLinesFile file(where, limits);
    std::string error;
    EXPECT_FALSE(file.Append(Event(1), &error));
    // The message must name the path as well as the cause, so a reader of the error knows which
    // log is meant.
    EXPECT_NE(error.find(where), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// The first case leaves ample queue space, so only the folder can be the cause. In the second, 8
// bytes are less than a single event, so the very first line is refused without any real delay.
INSTANTIATE_TEST_SUITE_P(
    Logs, JsonLinesFileRefuses,
    testing::Values(RefusedCase{"FolderIsAFile",
                                [](const fs::path& d) {
                                    std::ofstream(d / "plain") << "x";
                                    return (d / "plain" / "events.jsonl").string();
                                },
                                4096, "cannot create the directory"},
                    RefusedCase{"WriterTooFarBehind",
                                [](const fs::path& d) { return (d / "events.jsonl").string(); }, 8,
                                "too far behind"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(JsonLinesFileTest, AWriteThatFailsLaterIsReportedByTheNextLine) {
    // Every write to this device fails as on a full disk.
    JsonLinesFile file("/dev/full");
    std::string error;
    ASSERT_TRUE(file.Append(Event(1), &error)) << error;
    // Makes the failure happen now; otherwise the next Append could come before the write was
    // tried.
    file.Flush();
    // Event 2 is refused only to deliver the news about event 1.
    EXPECT_FALSE(file.Append(Event(2), &error));
    EXPECT_NE(error.find("write failed"), std::string::npos) << error;
    // Reported once: the next line is taken again.
    EXPECT_TRUE(file.Append(Event(3), &error));
}

TEST_F(JsonLinesFileTest, TheNextLinesReuseTheMemoryOfTheLinesAlreadyWritten) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "reads the heap in use as glibc's allocator counts it";
#else
    // Blocks waiting in a thread's cache of freed blocks count as in use: a line freed where the
    // game's thread cannot take its block again is memory a long session never gets back.
    auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    JsonLinesFile file(path);
    std::string error;
    ASSERT_TRUE(file.Append(Event(0), &error)) << error;  // the writer is running from here on
    file.Flush();
    // A few lines of one size, as a run's end sends them, written to the file.
    const Value line{{"event", std::string(300, 'x')}};
    constexpr int kLines = 5;
    for (int i = 0; i < kLines; ++i) ASSERT_TRUE(file.Append(line, &error)) << error;
    file.Flush();

    // The same lines made again on this thread, as the next reports are: each should find the block a
    // written one left, so the heap in use does not grow by a line.
    std::vector<std::string> next;
    next.reserve(kLines);
    const size_t before = heapInUse();
    for (int i = 0; i < kLines; ++i) {
        next.push_back(Platform::Json::Dump(line));
        next.back() += '\n';
    }
    const size_t after = heapInUse();
    EXPECT_LT(after, before + next.front().size())
        << "the heap grew by " << after - before << " bytes for lines of " << next.front().size();
#endif
}
