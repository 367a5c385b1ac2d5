// The content server against raw HTTP that tries to take it down: many ranges, a huge body, clients that
// send their headers a byte at a time. Each is answered within bounds and the others are still served.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/http/ContentServer.h"
#include "support/TempDirectory.h"

namespace MuvraTest {
namespace {
using Clock = std::chrono::steady_clock;

// A client socket to the server, by hand: what it sends is exactly what the test writes.
class Raw {
public:
    // Connects over loopback only. The result is just recorded, so a refused connection does not
    // fail the test at this point.
    explicit Raw(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Raw() { ::close(fd_); }
    bool connected() const { return connected_; }
    // MSG_NOSIGNAL matters because the server may close while a test is still sending: the default
    // SIGPIPE would end the whole test program. For the same reason a short or failed send is
    // ignored.
    void Send(const std::string& text) const { (void)!::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
    // Everything the server sends until it closes (or `seconds` pass, or more than `cap` bytes came).
    std::string ReadAll(double seconds = 10, size_t cap = 64u << 20) const {
        std::string out;
        const auto end = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        char buffer[65536];
        // The size is checked before each read, so the result can exceed the cap by up to one
        // buffer of 65536 bytes.
        while (Clock::now() < end && out.size() <= cap) {
            pollfd p{fd_, POLLIN, 0};
            // Waiting at most 50 ms at a time lets the loop notice its deadline even when the
            // server stays silent.
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // Zero means the server closed and a negative value an error; both return what has
            // come so far.
            if (n <= 0) break;
            out.append(buffer, size_t(n));
        }
        return out;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// Without a line break find gives npos and the whole text is returned, so an empty answer gives an
// empty status.
std::string StatusLine(const std::string& answer) {
    return answer.substr(0, answer.find("\r\n"));
}
std::string Body(const std::string& answer) {
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

class ContentServerAbuse : public testing::Test {
protected:
    void SetUp() override {
        // The letters repeat every 26 bytes, so a range served one byte off shows up as different
        // text: offset 478000 holds 'q'.
        for (size_t i = 0; i < song.size(); ++i) song[i] = char('a' + i % 26);
        dir.Write("songs/song.ogg", song);
        dir.Write("store.csv", "ID,name\n");
        server = std::make_unique<Backends::ContentServer>(dir.str());
        server->SetRequestLog([](const std::string&) {});
        // Port 0 lets the system choose a free one, so parallel runs do not collide; the tests
        // then ask port() for it.
        ASSERT_GT(server->Start(0), 0);
    }
    void TearDown() override { server->Stop(); }
    std::string Ask(const std::string& request, double seconds = 10) const {
        Raw raw(server->port());
        raw.Send(request);
        return raw.ReadAll(seconds);
    }

    // Declared before the server and therefore destroyed after it, so the served folder outlives
    // its user.
    TempDirectory dir;
    std::string song = std::string(467 * 1024, '\0');
    std::unique_ptr<Backends::ContentServer> server;
};

// Each of the 30 ranges asks for the whole file, which would add up to 30 times 478208, or
// 14346240 bytes. The server is expected to ignore the header and send the file once with a plain
// 200.
TEST_F(ContentServerAbuse, ThirtyRangesGetNoMoreThanTheFile) {
    std::string ranges = "bytes=0-";
    for (int i = 0; i < 29; ++i) ranges += ",0-";
    const std::string answer =
        Ask("GET /songs/song.ogg HTTP/1.1\r\nHost: x\r\nRange: " + ranges + "\r\n\r\n");
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
    EXPECT_EQ(Body(answer), song);
    EXPECT_EQ(StatusLine(Ask("GET /store.csv HTTP/1.1\r\n\r\n")), "HTTP/1.1 200 OK");  // still serving
}

struct RangeCase {
    const char* name;
    std::string range;
    std::string status;
    size_t first, count;  // of the song, for a served part
};
class OneRange : public ContentServerAbuse, public testing::WithParamInterface<RangeCase> {};

// The close header lets ReadAll return as soon as the answer is complete instead of waiting out
// its time.
TEST_P(OneRange, IsServedAsAsked) {
    const auto& c = GetParam();
    const std::string answer =
        Ask("GET /songs/song.ogg HTTP/1.1\r\nRange: " + c.range + "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(StatusLine(answer), c.status);
    // A count of 0 marks a case without a served part, where only the status is compared.
    if (c.count) EXPECT_EQ(Body(answer), song.substr(c.first, c.count));
}

// The song has 478208 bytes: from offset 478000 that leaves 208, and the last five begin at
// 478203. A start past the end gets 416, while a range that does not parse is ignored and the
// whole file is sent.
INSTANTIATE_TEST_SUITE_P(
    Ranges, OneRange,
    testing::Values(RangeCase{"FirstBytes", "bytes=0-9", "HTTP/1.1 206 Partial Content", 0, 10},
                    RangeCase{"FromAnOffset", "bytes=478000-", "HTTP/1.1 206 Partial Content", 478000,
                              467 * 1024 - 478000},
                    RangeCase{"TheLastBytes", "bytes=-5", "HTTP/1.1 206 Partial Content", 467 * 1024 - 5, 5},
                    RangeCase{"PastTheEnd", "bytes=999999999-", "HTTP/1.1 416 Range Not Satisfiable", 0, 0},
                    RangeCase{"Nonsense", "bytes=z-q", "HTTP/1.1 200 OK", 0, 467 * 1024}),
    [](const auto& info) { return std::string(info.param.name); });

// The header announces 400000000 bytes but only 65536 follow, so a server waiting for the rest
// would not answer in time. The answer has to come from the headers alone.
TEST_F(ContentServerAbuse, ABodyIsRefusedWithoutBeingRead) {
    Raw raw(server->port());
    raw.Send("POST /store.csv HTTP/1.1\r\nContent-Length: 400000000\r\n\r\n" + std::string(65536, 'x'));
    const auto start = Clock::now();
    const std::string answer = raw.ReadAll(5);
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 413 Payload Too Large");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(StatusLine(Ask("PUT /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")),
              "HTTP/1.1 413 Payload Too Large");
    // Without a body the same server answers 405, so the 413 above is about the body and not the
    // method.
    EXPECT_EQ(StatusLine(Ask("DELETE /store.csv HTTP/1.1\r\n\r\n")), "HTTP/1.1 405 Method Not Allowed");
}

// Each filler line is 112 bytes and the blank line that would end the headers never comes, so only
// a size limit can stop the reading.
TEST_F(ContentServerAbuse, HeadersThatNeverEndAreCutAtTheirSize) {
    std::string huge = "GET /store.csv HTTP/1.1\r\n";
    while (huge.size() < 64 * 1024) huge += "X-Filler: " + std::string(100, 'f') + "\r\n";
    EXPECT_EQ(StatusLine(Ask(huge)), "HTTP/1.1 431 Request Header Fields Too Large");
}

// Fifteen clients each send a header byte every second: a player's request is served meanwhile, and
// each slow one is answered 408 once its deadline passes.
TEST_F(ContentServerAbuse, SlowClientsHoldUpNoOneElse) {
    std::vector<std::unique_ptr<Raw>> slow;
    for (int i = 0; i < 15; ++i) slow.push_back(std::make_unique<Raw>(server->port()));
    std::atomic<bool> done{false};
    std::thread drip([&] {
        // The request has no closing blank line and is 37 bytes long, so the drip could go on for
        // about 37 seconds.
        const std::string request = "GET /store.csv HTTP/1.1\r\nHost: slow\r\n";
        for (size_t at = 0; !done && at < request.size(); ++at) {
            for (auto& s : slow) s->Send(request.substr(at, 1));
            // One second cut into 20 naps of 50 ms, so that setting done ends the thread quickly.
            for (int t = 0; t < 20 && !done; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Lets every slow client get its first byte in before the player asks.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    EXPECT_EQ(StatusLine(Ask("GET /store.csv HTTP/1.1\r\n\r\n", 3)), "HTTP/1.1 200 OK");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    // The clients are read in turn, but their deadlines run side by side: the first read waits the
    // longest and the later answers are mostly there already. The 3 extra seconds are slack.
    for (auto& s : slow)
        EXPECT_EQ(StatusLine(s->ReadAll(Backends::ContentServer::HEADER_DEADLINE_SECONDS + 3)),
                  "HTTP/1.1 408 Request Timeout");
    // Must be set before the join, which would otherwise wait for the drip to finish. The checks
    // above are EXPECT, so a failure still reaches the join; destroying a running std::thread
    // would terminate the program.
    done = true;
    drip.join();
}

// `muvra-content serve` says where it serves and logs each request on its output.
TEST(ServeCommand, SaysWhereItServesAndLogsEachRequest) {
    const std::string tool = std::string(MUVRA_BINARY_DIR) + "/bin/muvra-content";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "muvra-content is not built";
    TempDirectory dir;
    dir.Write("cdn/store.csv", "ID,name\n");
    const std::string out = (dir.path() / "out.txt").string();
    // The tool serves until it is stopped, so timeout ends it after 4 seconds; that is what lets
    // the join below return.
    std::thread serving([&] {
        const std::string command = "timeout -s TERM 4 '" + tool + "' serve --root '" + dir.str() +
                                    "/cdn' --port 0 > '" + out + "' 2>&1";
        (void)!std::system(command.c_str());
    });
    int port = 0;
    std::string text;
    // Looks up to 200 times, 10 ms apart, so about 2 seconds, which leaves time for a request
    // before the tool is stopped.
    for (int i = 0; i < 200 && port == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::getline(in, text);
        const size_t at = text.find("http://127.0.0.1:");
        if (at != std::string::npos && text.back() == '/') port = std::atoi(text.c_str() + at + 17);
    }
    ASSERT_GT(port, 0) << text;
    EXPECT_EQ(text, "serving " + dir.str() + "/cdn at http://127.0.0.1:" + std::to_string(port) + "/");
    Raw raw(port);
    raw.Send("GET /store.csv HTTP/1.1\r\n\r\n");
    EXPECT_EQ(StatusLine(raw.ReadAll()), "HTTP/1.1 200 OK");
    // Joining first means the tool has exited, so its log is complete when it is read.
    serving.join();
    std::ifstream in(out);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 8 bytes are "ID,name" and its line break. The line breaks on both sides make sure the
    // entry has a line to itself.
    EXPECT_NE(all.find("\nGET /store.csv 200 8 bytes\n"), std::string::npos) << all;
}

}  // namespace
}  // namespace MuvraTest
