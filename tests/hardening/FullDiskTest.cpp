// A full disk: the write of a new copy fails part way (the kernel refuses to let the file grow past a
// limit, as a full disk refuses the next block). The save says it failed, the previous file is whole
// and reads as before, and no piece of the new copy is left beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "hardening/SavedFiles.h"
#include "platform/storage/Storage.h"
#include "support/TempDirectory.h"

namespace MuvraTest {
namespace {

// While it lives, no file of this process may grow past `bytes` (a write past it fails with EFBIG
// instead of raising SIGXFSZ).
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

std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.path().filename().string().find(Platform::Storage::TEMPORARY_MARK) != std::string::npos)
            found.push_back(e.path().string());
    return found;
}

class FullDisk : public testing::TestWithParam<std::string> {
protected:
    TempDirectory folder;
};

TEST_P(FullDisk, ASaveThatCannotBeWrittenWholeLeavesThePreviousFile) {
    SavedFiles files(folder.path() / "data");
    auto named = std::find_if(files.files().begin(), files.files().end(),
                              [](const SavedFile& f) { return f.name == GetParam(); });
    ASSERT_NE(named, files.files().end()) << GetParam();
    const SavedFile& file = *named;
    ASSERT_TRUE(file.save(1, 10)) << file.name;
    ASSERT_EQ(file.read(), 1) << file.name;
    bool saved;
    {
        // The small first copy fits; the new one is far larger than the limit.
        FileSizeLimit limit(64 * 1024);
        saved = file.save(2, 20000);
    }
    EXPECT_FALSE(saved) << file.name << ": a save that did not land was reported as done";
    EXPECT_EQ(file.read(), 1) << file.name;
    EXPECT_TRUE(Temporaries(folder.path()).empty()) << Temporaries(folder.path())[0];
    // Space again: the next save lands.
    EXPECT_TRUE(file.save(3, 10)) << file.name;
    EXPECT_EQ(file.read(), 3) << file.name;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, FullDisk,
                         testing::Values("PlayerRecord", "StateFile", "Preferences", "DownloadDatabase",
                                         "CloudBackend"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace MuvraTest
