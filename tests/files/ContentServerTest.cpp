// The content server: files under its root to the game's own client, nothing outside it.
#include "backends/http/ContentServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <mutex>

#include "files/DownloadFixture.h"

namespace MuvraTest {
namespace {

class ContentServerTest : public DownloadTest {
protected:
    ContentServerTest() {
        cdn = root.path + "/cdn";
        std::filesystem::create_directories(cdn + "/songs/pop");
        std::ofstream(cdn + "/version.txt") << "{\"store\":3}";
        std::ofstream(cdn + "/songs/pop/S1.bytes") << "{}";
        std::ofstream(root.path + "/secret.txt") << "outside";
        std::filesystem::create_symlink(root.path + "/secret.txt", cdn + "/link.txt");
        content = std::make_unique<Backends::ContentServer>(cdn);
        content->SetRequestLog([this](const std::string& line) {
            std::lock_guard lock(mutex);
            requests.push_back(line);
        });
        EXPECT_GT(content->Start(0), 0);
    }
    ~ContentServerTest() override { content->Stop(); }

    int RawStatus(const std::string& path) {
        httplib::Client raw("127.0.0.1", content->port());
        auto res = raw.Get(path.c_str());
        return res ? res->status : -1;
    }

    std::string cdn;
    std::unique_ptr<Backends::ContentServer> content;
    std::mutex mutex;
    std::vector<std::string> requests;
};

TEST_F(ContentServerTest, ServesFilesUnderItsRootToTheGamesClientAndLogsEachRequest) {
    Outcome o, missing;
    downloader().DownloadAsset(content->BaseUrl() + "version.txt", nullptr, o.Fail(), o.Finished(), 15);
    downloader().DownloadAsset(content->BaseUrl() + "songs/pop/none.bytes", nullptr, missing.Fail(),
                               missing.Finished(), 15);
    ASSERT_TRUE(Pump([&] { return o.Ended() && missing.Ended(); }));
    EXPECT_EQ(o.file.text(), "{\"store\":3}");
    EXPECT_EQ(missing.failures, std::vector<std::string>{"HTTP/1.1 404 Not Found"});
    // The line is written just after the answer is sent.
    EXPECT_TRUE(Pump([&] {
        std::lock_guard lock(mutex);
        return std::find(requests.begin(), requests.end(), "GET /version.txt 200 11 bytes") != requests.end();
    }));
}

TEST_F(ContentServerTest, RefusesPathsThatLeaveTheRoot) {
    EXPECT_EQ(RawStatus("/songs/pop/S1.bytes"), 200);
    for (const char* path : {"/../secret.txt", "/songs/../../secret.txt", "/%2e%2e/secret.txt",
                             "/songs/..%2f..%2fsecret.txt", "/..\\secret.txt", "/link.txt"})
        EXPECT_EQ(RawStatus(path), 403) << path;
    EXPECT_EQ(RawStatus("/songs"), 404);  // no folder listings
}

TEST(ContentServerResolve, StaysInsideTheRoot) {
    EXPECT_EQ(Backends::ContentServer::Resolve("/srv/cdn", "/songs/./a.mp3"), "/srv/cdn/songs/a.mp3");
    EXPECT_EQ(Backends::ContentServer::Resolve("/srv/cdn", "//store.csv"), "/srv/cdn/store.csv");
    EXPECT_FALSE(Backends::ContentServer::Resolve("/srv/cdn", "/a/../../etc/passwd"));
    EXPECT_FALSE(Backends::ContentServer::Resolve("/srv/cdn", std::string("/a\0b", 4)));
}

}  // namespace
}  // namespace MuvraTest
