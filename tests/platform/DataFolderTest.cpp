// The data folder: one game at a time (a lock the kernel drops with the process), and the unfinished
// files of killed writes removed once the folder is held.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "backends/local/FlockDataFolderLock.h"
#include "platform/storage/Storage.h"
#include "support/TempDirectory.h"

namespace {
namespace fs = std::filesystem;
using Platform::FlockDataFolderLock;
using Platform::Storage;

// The id of a process that has ended (its number is free until the system reuses it).
pid_t EndedProcess() {
    // The child leaves by _exit so that it neither runs the test program's exit handlers nor
    // flushes its copy of buffered output. Waiting reaps it; until then the ended process would
    // still occupy its number.
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// Spells a temporary's name as file, mark, process id, hyphen, counter: the third write of process
// 4242 to "player" could end in "4242-3".
std::string Temporary(const std::string& file, long pid, int n) {
    return file + Storage::TEMPORARY_MARK + std::to_string(pid) + "-" + std::to_string(n);
}

TEST(StaleTemporaries, OnlyTheLeftoversOfOtherProcessesGo) {
    MuvraTest::TempDirectory dir;
    const pid_t ended = EndedProcess();
    // One leftover lies in a subfolder, so the sweep has to descend, and one has the plain ending
    // without a process id.
    const std::string killed[] = {Temporary("player", ended, 3),
                                  "mysongs/" + Temporary("store.csv", ended, 0), "prefs.json.tmp"};
    // Apart from the first two, these resemble temporaries but lack a well-formed pair of numbers:
    // no numbers, only one, nothing before the second hyphen, a letter inside the id.
    const std::string kept[] = {Temporary("state", getpid(), 1),  // a write of this process in flight
                                "player",
                                "notes.tmp-draft",
                                "x.tmp-12",
                                "y.tmp--3",
                                "z.tmp-1a-2"};
    for (auto& name : killed) dir.Write(name, "half a file");
    for (auto& name : kept) dir.Write(name, "keep");

    EXPECT_EQ(Storage::RemoveStaleTemporaries(dir.str()), 3);
    for (auto& name : killed) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (auto& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
}

TEST(StaleTemporaries, ALinkIsNeitherFollowedNorRemoved) {
    MuvraTest::TempDirectory dir, outside;
    // The target bears a name the sweep would remove, so it survives only if the sweep does not
    // enter the linked folder.
    const std::string target = Temporary("secret", EndedProcess(), 0);
    outside.Write(target, "not ours");
    fs::create_directory_symlink(outside.path(), dir.path() / "elsewhere");
    const fs::path link = dir.path() / Temporary("link", EndedProcess(), 0);
    fs::create_symlink(outside.path() / target, link);
    Storage::RemoveStaleTemporaries(dir.str());
    EXPECT_TRUE(fs::exists(outside.path() / target));
    // is_symlink looks at the link itself, while exists would follow it to the target.
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST(DataFolder, ASecondClaimIsRefusedWithTheHoldersIdUntilTheFirstLetsGo) {
    MuvraTest::TempDirectory dir;
    const std::string folder = (dir.path() / "data").string();
    FlockDataFolderLock first, second;
    std::string why;
    ASSERT_TRUE(first.Claim(folder, &why)) << why;
    EXPECT_TRUE(fs::is_directory(folder));
    // Both locks live in one process, so exclusion has to work between lock objects and not merely
    // between processes; the holder named in the message is therefore this very process.
    EXPECT_FALSE(second.Claim(folder, &why));
    EXPECT_EQ(why, "the data folder " + folder + " is in use by another game (process " +
                       std::to_string(getpid()) + ")");
    EXPECT_FALSE(second.held());
    first.Release();
    EXPECT_TRUE(second.Claim(folder, &why)) << why;
}

TEST(DataFolder, AKilledHolderLeavesTheFolderFree) {
    MuvraTest::TempDirectory dir;
    const std::string folder = dir.str();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        // Claimed after the fork, so the parent shares no descriptor that could keep the lock
        // alive once the child is dead.
        FlockDataFolderLock lock;
        char ok = lock.Claim(folder, nullptr) ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        pause();  // killed here, holding the lock
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has reported its claim; without this the parent could claim the
    // folder first.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    FlockDataFolderLock mine;
    std::string why;
    EXPECT_FALSE(mine.Claim(folder, &why));
    EXPECT_NE(why.find("process " + std::to_string(child)), std::string::npos) << why;
    kill(child, SIGKILL);
    // kill only sends the signal. Waiting makes sure the child has ended, and its lock with it,
    // before the next claim.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(mine.Claim(folder, &why)) << why;
    close(ready[0]);
    close(ready[1]);
}

TEST(DataFolder, AClaimRemovesTheLeftoversOfKilledWrites) {
    MuvraTest::TempDirectory dir;
    const std::string leftover = Temporary("player", EndedProcess(), 7);
    dir.Write(leftover, "half");
    FlockDataFolderLock lock;
    ASSERT_TRUE(lock.Claim(dir.str(), nullptr));
    EXPECT_FALSE(fs::exists(dir.path() / leftover));
}

}  // namespace
