/*
 * Checks how the game's files are saved, read back, deleted, sealed with a password and turned
 * into records. A save is handed to a writer thread and reaches the disk later, while loads
 * through FileUtilities already see it. A test that looks at the disk itself therefore calls
 * FileWriter::Flush first, whose result also tells whether the writes succeeded. The writable
 * folder and the current cipher are shared by the whole process, so the fixture sets them for each
 * test and resets them afterwards.
 */
#include "content/files/FileUtilities.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backends/crypto/OpenSslPasswordCipher.h"
#include "files/DownloadFixture.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"

namespace MuvraTest {
namespace {
using Vantu::Utils::FileUtilities;

// The span points into the caller's text and copies nothing, so the text must outlive it. The
// calls below pass string literals, which last for the whole run.
std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Goes straight to the disk, past any save still waiting, so flush before calling it. A missing
// file reads as an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FileUtilitiesTest : public testing::Test {
protected:
    FileUtilitiesTest() {
        Platform::Storage::SetWritablePath(folder.path);
        Platform::PasswordCipher::SetCurrent(&cipher);
    }
    ~FileUtilitiesTest() override {
        // The cipher is a member of the fixture, so the global pointer to it is cleared before the
        // member is destroyed.
        Platform::PasswordCipher::SetCurrent(nullptr);
        Platform::Storage::SetWritablePath(previousWritable);
    }
    // This initializer runs before the constructor's body, so it holds the path from before the
    // body replaces it.
    std::string previousWritable = Platform::Storage::WritablePath();
    TemporaryFolder folder;
    Backends::OpenSslPasswordCipher cipher;
    LogCapture log;
};

// A small record for the file tests. The names and order listed in MUVRA_RECORD are those expected
// in the saved JSON.
struct Record {
    int version = 0;
    std::string name;
    MUVRA_RECORD(Record, version, name)
};

TEST_F(FileUtilitiesTest, RelativePathsLiveInTheWritableFolderAndEmptyPathsAreRefused) {
    EXPECT_EQ(FileUtilities::GetWritablePath("player"), folder.path + "/player");
    // The missing folder sub is made by the save. The result is the full path of the file, or an
    // empty string when the path is refused.
    EXPECT_EQ(FileUtilities::SaveFile(Bytes("p"), "sub/player"), folder.path + "/sub/player");
    EXPECT_TRUE(log.Contains("Save file : " + folder.path + "/sub/player"));
    EXPECT_TRUE(FileUtilities::IsFileExist("sub/player"));
    // With true as the second argument the path is taken as a full one and the writable folder
    // isn't put in front.
    EXPECT_TRUE(FileUtilities::IsFileExist(folder.path + "/sub/player", true));
    EXPECT_FALSE(FileUtilities::IsFileExist(""));
    EXPECT_EQ(FileUtilities::SaveFile(Bytes("p"), ""), "");
    EXPECT_FALSE(FileUtilities::LoadFile(""));
    EXPECT_FALSE(FileUtilities::LoadFile("missing"));
    FileUtilities::DeleteFile("sub/player");
    FileUtilities::DeleteFile("sub/player");  // a missing file is no error
    EXPECT_FALSE(FileUtilities::IsFileExist("sub/player"));
}

TEST_F(FileUtilitiesTest, ASaveReplacesTheFileWholeByRenamingANewOneIntoPlace) {
    FileUtilities::SaveFile(Bytes("old content"), "state");
    ASSERT_TRUE(Platform::FileWriter::Flush());
    // The open descriptor stays tied to the old file even after another takes over its name. Had
    // the save rewritten the file in place, the read below would not give "old content".
    int reader = ::open((folder.path + "/state").c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    FileUtilities::SaveFile(Bytes("new"), "state");
    ASSERT_TRUE(Platform::FileWriter::Flush());
    // A reader of the old file still sees it whole: the file was not truncated and rewritten.
    char buffer[32] = {};
    ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    // A failed read returns -1, which as a length would become a huge number; it is compared as
    // empty text instead.
    EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "old content");
    EXPECT_EQ(Read(folder.path + "/state"), "new");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"state"});  // no temporary left behind
}

TEST_F(FileUtilitiesTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    FileUtilities::SaveFile(Bytes("keep me"), "store");
    std::filesystem::create_directory(folder.path + "/store.d");
    // A folder where the file should go: the rename fails, on the writer thread, which says so.
    FileUtilities::SaveFile(Bytes("x"), folder.path + "/store.d", true);
    // SaveFile can't report this failure itself, as the rename happens later on the writer thread.
    // It shows up in Flush's result and in the log.
    EXPECT_FALSE(Platform::FileWriter::Flush());
    EXPECT_TRUE(log.Contains("Save file failed"));
    EXPECT_EQ(Read(folder.path + "/store"), "keep me");
    // Only the old file and the folder remain: the failed save removed its temporary file too.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"store", "store.d"}));
}

// Saves land on the writer thread; until then the game reads back what it saved, and a delete after
// a save waits its turn instead of being undone by the save landing later.
TEST_F(FileUtilitiesTest, ASaveOnItsWayToTheDiskIsWhatTheGameReads) {
    FileUtilities::SaveFile(Bytes("first"), "player");
    // Puts an older version on the disk first, so that a load which ignored the waiting saves
    // could return "first" and be noticed.
    ASSERT_TRUE(Platform::FileWriter::Flush());
    std::vector<std::string> order;
    for (const char* text : {"second", "third"}) {
        FileUtilities::SaveFile(Bytes(text), "player");
        // No Flush stands between save and load on purpose: each load must return the newest text
        // wherever the writer has got to.
        auto back = FileUtilities::LoadFile("player");
        ASSERT_TRUE(back);
        order.emplace_back(back->begin(), back->end());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"second", "third"}));
    EXPECT_TRUE(FileUtilities::IsFileExist("player"));
    FileUtilities::DeleteFile("player");
    // The delete counts at once for the game, though the file itself may still be on the disk
    // until the Flush below.
    EXPECT_FALSE(FileUtilities::IsFileExist("player"));
    EXPECT_FALSE(FileUtilities::LoadFile("player"));
    ASSERT_TRUE(Platform::FileWriter::Flush());
    // Asked of the file system directly, since FileUtilities would answer the same while the
    // delete was still waiting.
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/player"));
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(FileUtilitiesTest, AnEmptyPasswordKeepsPlainUtf8) {
    FileUtilities::SaveFileWithPassword("Xin chào ♪", "player", "");
    ASSERT_TRUE(Platform::FileWriter::Flush());
    EXPECT_EQ(Read(folder.path + "/player"), "Xin chào ♪");
    EXPECT_EQ(FileUtilities::LoadFileWithPassword("player", ""), "Xin chào ♪");
    EXPECT_FALSE(FileUtilities::LoadFileWithPassword("missing", ""));
}

TEST_F(FileUtilitiesTest, ThePasswordFormRoundTripsWithAFreshSaltAndIvEachTime) {
    std::string text = "{\"diamonds\":120,\"name\":\"Xin chào ♪\"}";
    FileUtilities::SaveFileWithPassword(text, "a", "hunter2");
    // The same text and password go into both files, so any difference between them comes from the
    // salt and IV.
    FileUtilities::SaveFileWithPassword(text, "b", "hunter2");
    ASSERT_TRUE(Platform::FileWriter::Flush());
    std::string a = Read(folder.path + "/a"), b = Read(folder.path + "/b");
    EXPECT_EQ(a.find("diamonds"), std::string::npos);
    EXPECT_NE(a, b);
    EXPECT_EQ(FileUtilities::LoadFileWithPassword("a", "hunter2"), text);
    EXPECT_EQ(FileUtilities::LoadFileWithPassword("b", "hunter2"), text);
}

TEST_F(FileUtilitiesTest, AWrongPasswordOrAChangedByteIsDetected) {
    FileUtilities::SaveFileWithPassword("{\"version\":3}", "a", "hunter2");
    // One changed character in the password must give no value at all, not garbled text.
    EXPECT_FALSE(FileUtilities::LoadFileWithPassword("a", "hunter3"));
    EXPECT_TRUE(log.Contains("Decryption failed"));

    ASSERT_TRUE(Platform::FileWriter::Flush());
    std::string sealed = Read(folder.path + "/a");
    // Damages one byte near the start, one in the middle and one near the end, each in a fresh
    // copy. size_t{6} gives the list a single type, which the loop needs.
    for (size_t at : {size_t{6}, sealed.size() / 2, sealed.size() - 3}) {
        std::string changed = sealed;
        // Writing 'A' over an 'A' would change nothing and the load would rightly succeed, so that
        // case gets 'B'.
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        std::ofstream(folder.path + "/t", std::ios::binary) << changed;
        EXPECT_FALSE(FileUtilities::LoadFileWithPassword("t", "hunter2")) << "byte " << at;
    }
    // The record form passes the failure on as no value and adds a log line that names the file.
    EXPECT_FALSE(FileUtilities::DeserializeObjectFromFile<Record>("a", "wrong"));
    EXPECT_TRUE(log.Contains("Can't decrypt file a"));
}

TEST_F(FileUtilitiesTest, RecordFilesRoundTripAndReportWhatIsWrong) {
    FileUtilities::SerializeObjectToFile(Record{4, "Ánh"}, "version", "");
    ASSERT_TRUE(Platform::FileWriter::Flush());
    EXPECT_EQ(Read(folder.path + "/version"), "{\"version\":4,\"name\":\"Ánh\"}");
    auto back = FileUtilities::DeserializeObjectFromFile<Record>("version", "");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->version, 4);
    EXPECT_EQ(back->name, "Ánh");

    // Read back with no Flush between, so waiting saves also work for sealed records.
    FileUtilities::SerializeObjectToFile(Record{5, "x"}, "sealed", "pw");
    EXPECT_EQ(FileUtilities::DeserializeObjectFromFile<Record>("sealed", "pw")->version, 5);

    EXPECT_FALSE(FileUtilities::DeserializeObjectFromFile<Record>("missing", ""));
    EXPECT_TRUE(log.Contains("missing not exist, returning null"));

    // Valid JSON with the wrong type: text where version needs a number fails the whole record
    // instead of leaving the field at 0.
    std::ofstream(folder.path + "/bad") << "{\"version\":\"four\"}";
    EXPECT_FALSE(FileUtilities::DeserializeObjectFromFile<Record>("bad", ""));
    EXPECT_TRUE(log.Contains("Failed to de-serialize object for file bad"));

    EXPECT_FALSE(FileUtilities::DeserializeObjectFromText<Record>(""));
    EXPECT_TRUE(log.Contains("Trying to de-serialize object from empty text T_T, wtf man?"));
    // A field may be absent: this text has no version and still reads as a record.
    EXPECT_EQ(FileUtilities::DeserializeObjectFromText<Record>("{\"name\":\"n\"}")->name, "n");
}

}  // namespace
}  // namespace MuvraTest
