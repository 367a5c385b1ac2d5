// What a request may cost: a body over its size limit is a download error whether its length was
// announced or it never ends, and a connection that does not come is a stall like any other.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "backends/http/ContentServer.h"
#include "files/DownloadFixture.h"
#include "support/TempDirectory.h"

namespace MuvraTest {
namespace {

using Vantu::Utils::AssetDownloader;
using RequestLimit = DownloadTest;

TEST_F(RequestLimit, AnAnnouncedBodyOverTheLimitFails) {
    server.AddFile("store.csv", std::string(5000, 'x'));
    Outcome o;
    downloader().DownloadAndCacheAsset(server.Url("store.csv"), 1, nullptr, o.Fail(), o.Finished(), true, 15,
                                       4096);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    EXPECT_EQ(o.failures, std::vector<std::string>{"Download too large: more than 4096 bytes"});
    EXPECT_TRUE(AssetDownloader::db.assets.empty());
}

TEST_F(RequestLimit, ABodyAtTheLimitIsWhole) {
    server.AddFile("store.csv", std::string(4096, 'x'));
    Outcome o;
    downloader().DownloadAsset(server.Url("store.csv"), nullptr, o.Fail(), o.Finished(), 15, 4096);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    ASSERT_TRUE(o.finished) << o.failures[0];
    EXPECT_EQ(o.file.bytes.size(), 4096u);
}

TEST_F(RequestLimit, ABodyWithNoLengthThatNeverEndsFailsAtTheLimit) {
    TempDirectory content;
    content.Write("songs/a.ogg", "OggS");
    Backends::ContentServer endless(content.str());
    endless.SetRequestLog(nullptr);
    endless.SetFault("songs/a.ogg", {Backends::ContentServer::Fault::Kind::Endless});
    ASSERT_GT(endless.Start(0), 0);
    Outcome o;
    downloader().DownloadAsset(endless.BaseUrl() + "songs/a.ogg", nullptr, o.Fail(), o.Finished(), 15,
                               1024 * 1024);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    EXPECT_EQ(o.failures, std::vector<std::string>{"Download too large: more than 1048576 bytes"});
    endless.Stop();
}

// A listening socket whose queue is full: the kernel answers no more connections, so a connect waits.
class FullQueue {
public:
    FullQueue() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 0) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        port_ = ntohs(a.sin_port);
        // Fill the queue; these connections are never accepted.
        for (int i = 0; i < 4; ++i) {
            int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers_.push_back(c);
        }
    }
    ~FullQueue() {
        for (int c : fillers_) ::close(c);
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = -1;
    std::vector<int> fillers_;
};

// One rule for every stall: no progress for `timeout` seconds ends the request with the same words,
// whether the body stopped or the connection never came.
TEST_F(RequestLimit, AConnectionThatNeverComesTimesOutLikeAStalledBody) {
    FullQueue queue;
    ASSERT_GT(queue.port(), 0);
    server.AddFile("store.csv", "rows");
    server.StallAt("store.csv", {0.5f});
    Outcome connecting, stalled;
    downloader().DownloadAsset("http://127.0.0.1:" + std::to_string(queue.port()) + "/store.csv", nullptr,
                               connecting.Fail(), connecting.Finished(), 0.5f);
    downloader().DownloadAsset(server.Url("store.csv"), nullptr, stalled.Fail(), stalled.Finished(), 0.5f);
    ASSERT_TRUE(Pump([&] { return connecting.Ended() && stalled.Ended(); }));
    EXPECT_EQ(connecting.failures, std::vector<std::string>{"Request timed out"});
    EXPECT_EQ(stalled.failures, std::vector<std::string>{"Request timed out"});
    server.Release();
}

}  // namespace
}  // namespace MuvraTest
