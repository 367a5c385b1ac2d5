// The real curl client against a real server on loopback, through the downloader's plain GET.
#include <gtest/gtest.h>

#include <fstream>

#include "files/DownloadFixture.h"
#include "platform/storage/ContentSettings.h"

namespace MuvraTest {
namespace {

using DownloadAsset = DownloadTest;

// The body is far bigger than one network read, so it has to be put together from pieces, and the
// different first byte would show a lost or misplaced start.
TEST_F(DownloadAsset, GivesTheWholeBodyAndEndsWithFullProgress) {
    std::string body(200000, 'x');
    body[0] = '{';
    server.AddFile("version.txt", body);
    Outcome o;
    downloader().DownloadAsset(server.Url("version.txt"), o.Progress(), o.Fail(), o.Finished(), 15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    EXPECT_TRUE(o.failures.empty());
    EXPECT_EQ(o.file.text(), body);
    EXPECT_EQ(o.file.statusCode, 200);
    ASSERT_FALSE(o.progress.empty());
    // Compared exactly: the last report must be 1.0, not a fraction just below it.
    EXPECT_EQ(o.progress.back(), 1.0f);
    // Not cached: nothing was written.
    EXPECT_TRUE(root.Names("data").empty());
}

// The space in the folder name is deliberate: FolderUrl has to give an address that curl turns
// back into the same path. It must also end in a slash, as the file name is appended directly.
TEST_F(DownloadAsset, ReadsLocalFilesThroughFileUrls) {
    std::string folder = root.path + "/my cdn";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/store.csv") << "ID,name\n1,Song";
    Outcome o;
    downloader().DownloadAsset(Platform::ContentSettings::FolderUrl(folder) + "store.csv", o.Progress(),
                               o.Fail(), o.Finished(), 15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    ASSERT_TRUE(o.failures.empty()) << o.failures[0];
    EXPECT_EQ(o.file.text(), "ID,name\n1,Song");
}

struct FailureCase {
    const char* name;
    int status;           // 0: connection refused
    const char* message;  // what fail receives (start of it)
};

// Runs the cached download once for each way of failing. A status of 0 leaves the loopback server
// out and aims at a port where nothing listens.
class DownloadFailure : public DownloadTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailure, ReachesFailAndTheLogOfCachedDownloads) {
    auto c = GetParam();
    std::string url = server.Url("store.csv");
    // Obtained in every case but used only when status is 0.
    auto refusing = LoopbackServer::UnusedPort();
    if (c.status) {
        server.FailWith("store.csv", c.status);
    } else {
        url = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/store.csv";
    }
    Outcome o;
    downloader().DownloadAndCacheAsset(url, 1, o.Progress(), o.Fail(), o.Finished(), true, 15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    // Exactly one failure is expected, and the checks below add that finished is not called as
    // well: a download ends one way or the other.
    ASSERT_EQ(o.failures.size(), 1u);
    EXPECT_EQ(o.failures[0].rfind(c.message, 0), 0u) << o.failures[0];
    EXPECT_FALSE(o.finished);
    // The log line is the prefix followed by the same message that the fail callback received.
    EXPECT_TRUE(log.Contains(std::string("Download error: ") + c.message));
    // A failed download must leave no entry in the table of cached assets, or a later request
    // could take the file as present.
    EXPECT_TRUE(Vantu::Utils::AssetDownloader::db.assets.empty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, DownloadFailure,
                         testing::Values(FailureCase{"NotFound", 404, "HTTP/1.1 404 Not Found"},
                                         FailureCase{"ServerError", 500,
                                                     "HTTP/1.1 500 Internal Server Error"},
                                         FailureCase{"Refused", 0, "Failed to connect to 127.0.0.1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the test above: DownloadAsset hands the failure to its caller and writes no
// "Download error" line, which DownloadAndCacheAsset does.
TEST_F(DownloadAsset, UncachedFailuresAreNotLogged) {
    Outcome o;
    downloader().DownloadAsset(server.Url("missing.txt"), o.Progress(), o.Fail(), o.Finished(), 15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    ASSERT_EQ(o.failures, std::vector<std::string>{"HTTP/1.1 404 Not Found"});
    EXPECT_FALSE(log.Contains("Download error"));
}

}  // namespace
}  // namespace MuvraTest
