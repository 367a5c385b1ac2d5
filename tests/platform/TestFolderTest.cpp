// The tests' own folders: each test that writes files gets a folder nobody else has, so the suite
// stays green however many tests (and however many sandboxes sharing /tmp) run at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// Another sandbox's test with the same process id (ids are reused across sandboxes that share /tmp)
// has folders of the names this process would derive from its id: a new test folder must leave them
// and what is in them alone.
TEST(TestFolder, NeverTakesOverAFolderThatIsThereAlready) {
    std::vector<fs::path> others;
    for (int n = 0; n < 64; ++n) {
        fs::path other = fs::temp_directory_path() /
                         ("muvra-test-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        if (fs::exists(other)) continue;
        fs::create_directories(other);
        std::ofstream(other / "theirs.txt") << "in use";
        others.push_back(other);
    }
    std::set<fs::path> mine;
    for (int i = 0; i < 8; ++i) {
        MuvraTest::TempDirectory folder;
        EXPECT_TRUE(fs::is_directory(folder.path()));
        EXPECT_TRUE(fs::is_empty(folder.path()));
        EXPECT_TRUE(mine.insert(folder.path()).second) << "handed out twice: " << folder.path();
    }
    for (const fs::path& other : others) {
        EXPECT_TRUE(fs::exists(other / "theirs.txt")) << other << " was emptied";
        fs::remove_all(other);
    }
}

TEST(TestFolder, IsGoneWithEverythingInItWhenTheTestEnds) {
    fs::path kept;
    {
        MuvraTest::TempDirectory folder;
        kept = folder.Write("a/b/c.txt", "x");
        EXPECT_TRUE(fs::exists(kept));
        kept = folder.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
