// The writer thread: saves land in the order they were asked for, reads in the meantime see what is
// on its way, an append that cannot land whole is taken back, and a failure is reported.
#include "platform/storage/FileWriter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDirectory.h"

using Platform::FileWriter;

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

class FileWriterTest : public testing::Test {
protected:
    std::string File(const char* name) const { return (folder.path() / name).string(); }
    MuvraTest::TempDirectory folder;
};

TEST_F(FileWriterTest, JobsLandInTheOrderTheyWereAskedFor) {
    // A rewrite runs after every job before it: it finds the files the earlier writes made.
    std::string seen;
    FileWriter::Write(File("player"), Bytes("round 1"));
    FileWriter::Append(File("journal"), "a\n");
    FileWriter::Write(File("state"), Bytes("round 1"));
    FileWriter::Rewrite(File("journal"), [&](std::string_view current) -> std::optional<std::string> {
        seen = Read(File("player")) + "|" + Read(File("state")) + "|" + std::string(current);
        return std::string(current) + "b\n";
    });
    FileWriter::Append(File("journal"), "c\n");
    FileWriter::Remove(File("player"));
    ASSERT_TRUE(FileWriter::Flush());
    EXPECT_EQ(seen, "round 1|round 1|a\n");
    EXPECT_EQ(Read(File("journal")), "a\nb\nc\n");
    EXPECT_FALSE(std::filesystem::exists(File("player")));
}

TEST_F(FileWriterTest, WhatWaitsForAFileIsWhatAReadMustSee) {
    FileWriter::Write(File("a"), Bytes("first"));
    FileWriter::Write(File("a"), Bytes("second"));
    auto pending = FileWriter::Pending(File("a"));
    if (pending.state != FileWriter::State::None) {  // the writer may already be done with it
        ASSERT_EQ(pending.state, FileWriter::State::Written);
        EXPECT_EQ(std::string(pending.bytes->begin(), pending.bytes->end()), "second");
    }
    FileWriter::Remove(File("a"));
    auto removed = FileWriter::Pending(File("a")).state;
    EXPECT_TRUE(removed == FileWriter::State::Removed || removed == FileWriter::State::None);
    FileWriter::Append(File("b"), "line\n");
    auto appended = FileWriter::Pending(File("b")).state;
    EXPECT_TRUE(appended == FileWriter::State::Changing || appended == FileWriter::State::None);
    ASSERT_TRUE(FileWriter::Flush());
    EXPECT_EQ(FileWriter::Pending(File("a")).state, FileWriter::State::None);
    EXPECT_EQ(FileWriter::Pending(File("b")).state, FileWriter::State::None);
    EXPECT_FALSE(std::filesystem::exists(File("a")));
    EXPECT_GE(FileWriter::landed(), 4u);
}

// No file of this process may grow past `bytes` while it lives (a write past it fails, as on a full
// disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit previous_{};
    sighandler_t previousSignal_;
};

TEST_F(FileWriterTest, AnAppendThatCannotLandWholeIsTakenBackAndReported) {
    FileWriter::Append(File("journal"), "kept\n");
    ASSERT_TRUE(FileWriter::Flush());
    {
        FileSizeLimit limit(64);
        // Part of it would fit: without taking it back, the next line would join a cut one.
        FileWriter::Append(File("journal"), std::string(100, 'x') + "\n");
        EXPECT_FALSE(FileWriter::Flush());
    }
    EXPECT_EQ(Read(File("journal")), "kept\n");
    FileWriter::Append(File("journal"), "next\n");
    EXPECT_TRUE(FileWriter::Flush());  // a failure is reported once
    EXPECT_EQ(Read(File("journal")), "kept\nnext\n");
}

TEST_F(FileWriterTest, AFailedWriteLeavesThePreviousFileAndIsReported) {
    FileWriter::Write(File("state"), Bytes("whole"));
    ASSERT_TRUE(FileWriter::Flush());
    std::filesystem::create_directory(File("state.d"));
    FileWriter::Write(File("state.d"), Bytes("x"), "Test");
    {
        FileSizeLimit limit(3);
        FileWriter::Write(File("state"), Bytes("too long for the limit"));
        EXPECT_FALSE(FileWriter::Flush());
    }
    EXPECT_EQ(Read(File("state")), "whole");
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"state", "state.d"}));  // no temporary left
}

}  // namespace
