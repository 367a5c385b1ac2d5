// The content server: files under its root to the game's own client, nothing outside it.
#include "backends/http/ContentServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <mutex>

#include "files/DownloadFixture.h"

namespace MuvraTest {
namespace {

// A server over a small folder: two files inside it, secret.txt beside it, and a link inside that
// leads out to secret.txt. The link looks like a file of the folder, so it tests more than the
// spelling of a path.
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
        // The server may log from a thread of its own while a test reads the list, so both sides
        // take the mutex.
        content->SetRequestLog([this](const std::string& line) {
            std::lock_guard lock(mutex);
            requests.push_back(line);
        });
        // Port 0 asks the system for a free port, so no fixed port has to be available. EXPECT is
        // used because gtest's ASSERT macros return from the function, which a constructor doesn't
        // allow.
        EXPECT_GT(content->Start(0), 0);
    }
    // The server stops before the members go. They are destroyed in reverse order, so requests and
    // mutex would be gone before content, and a late log line would touch dead objects.
    ~ContentServerTest() override { content->Stop(); }

    // Asks with httplib instead of the game's downloader, so a test can compare the bare status
    // code. No answer gives -1, which matches no expected status.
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
    // Both downloads run at once and one Pump waits for the two of them, so neither may rely on
    // the other having ended.
    downloader().DownloadAsset(content->BaseUrl() + "version.txt", nullptr, o.Fail(), o.Finished(), 15);
    downloader().DownloadAsset(content->BaseUrl() + "songs/pop/none.bytes", nullptr, missing.Fail(),
                               missing.Finished(), 15);
    ASSERT_TRUE(Pump([&] { return o.Ended() && missing.Ended(); }));
    EXPECT_EQ(o.file.text(), "{\"store\":3}");
    EXPECT_EQ(missing.failures, std::vector<std::string>{"HTTP/1.1 404 Not Found"});
    // The line is written just after the answer is sent.
    EXPECT_TRUE(Pump([&] {
        std::lock_guard lock(mutex);
        // The 11 bytes are the length of {"store":3}. The search accepts the line at any position,
        // as the request for the missing file may be logged before or after it.
        return std::find(requests.begin(), requests.end(), "GET /version.txt 200 11 bytes") != requests.end();
    }));
}

TEST_F(ContentServerTest, RefusesPathsThatLeaveTheRoot) {
    // A good path comes first: it shows that the 403 answers below are about the paths and not a
    // server that refuses everything.
    EXPECT_EQ(RawStatus("/songs/pop/S1.bytes"), 200);
    // The ways out are plain dots, a climb from inside a folder, encoded dots, encoded slashes, a
    // backslash and the link. In /songs/../../secret.txt the first .. only returns to the root and
    // the second leaves it.
    for (const char* path : {"/../secret.txt", "/songs/../../secret.txt", "/%2e%2e/secret.txt",
                             "/songs/..%2f..%2fsecret.txt", "/..\\secret.txt", "/link.txt"})
        EXPECT_EQ(RawStatus(path), 403) << path;
    EXPECT_EQ(RawStatus("/songs"), 404);  // no folder listings
}

TEST(ContentServerResolve, StaysInsideTheRoot) {
    // Resolve gives a path on the disk: a single dot segment is dropped and a doubled slash counts
    // as one.
    EXPECT_EQ(Backends::ContentServer::Resolve("/srv/cdn", "/songs/./a.mp3"), "/srv/cdn/songs/a.mp3");
    EXPECT_EQ(Backends::ContentServer::Resolve("/srv/cdn", "//store.csv"), "/srv/cdn/store.csv");
    // Entering a folder first earns one step up, not two: /a/.. is the root again, and the next ..
    // would be /srv.
    EXPECT_FALSE(Backends::ContentServer::Resolve("/srv/cdn", "/a/../../etc/passwd"));
    // The length 4 counts the slash, a, the zero byte and b. Without it the string would end at
    // the zero byte and the test would only ask for /a.
    EXPECT_FALSE(Backends::ContentServer::Resolve("/srv/cdn", std::string("/a\0b", 4)));
}

// ---- faults on demand: what the game's client gets from each

using Fault = Backends::ContentServer::Fault;

// One fault and its outcome at the client: either an error that starts with `failure`, or a
// finished download of bodySize bytes.
struct FaultCase {
    const char* name;
    Fault fault;
    std::string failure;  // empty: the download succeeds
    size_t bodySize;      // of a success
};

// The fixture already brings testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class ServedFault : public ContentServerTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(ServedFault, ReachesTheClientAsAServerThatMisbehaves) {
    // One repeated letter makes any leak of the real file easy to measure: counting 'a' in the
    // answer is enough.
    const std::string file(1000, 'a');
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is requested.
    std::ofstream(cdn + "/store.csv") << file;
    content->SetFault("store.csv", GetParam().fault);
    Outcome o;
    // The half-second timeout keeps the stalled case short, since that one ends only when the
    // client gives up.
    downloader().DownloadAsset(content->BaseUrl() + "store.csv", nullptr, o.Fail(), o.Finished(), 0.5f);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    if (!GetParam().failure.empty()) {
        ASSERT_EQ(o.failures.size(), 1u);
        // rfind from position 0 is a prefix test, so the rest of the client's message may vary.
        EXPECT_EQ(o.failures[0].rfind(GetParam().failure, 0), 0u) << o.failures[0];
        return;
    }
    ASSERT_TRUE(o.failures.empty()) << o.failures[0];
    EXPECT_EQ(o.file.bytes.size(), GetParam().bodySize);
    const std::string text = o.file.text();
    // Fewer than half the bytes may be 'a': under 500 of 1000 for the random body, under 25 of 51
    // for the garbage one. An empty body has 0 of them, and the added 1 makes the check 0 < 1
    // instead of 0 < 0, which would fail.
    EXPECT_LT(std::count(text.begin(), text.end(), 'a'),
              std::ptrdiff_t(text.size() / 2) + (text.empty() ? 1 : 0))
        << "the file shows through";
    // With the fault cleared, the same address gives the real file again, so the fault changed the
    // answer and not the file on disk.
    content->ClearFault("store.csv");
    Outcome plain;
    downloader().DownloadAsset(content->BaseUrl() + "store.csv", nullptr, plain.Fail(), plain.Finished(), 15);
    ASSERT_TRUE(Pump([&] { return plain.Ended(); }));
    EXPECT_EQ(plain.file.text(), file);
}

// Rows with a failure text never have their bodySize read, as the test returns first. The row's
// name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, ServedFault,
    testing::Values(FaultCase{"Status", {Fault::Kind::Status, 503}, "HTTP/1.1 503 Service Unavailable", 0},
                    FaultCase{"Random", {Fault::Kind::Random}, "", 1000},
                    FaultCase{"Empty", {Fault::Kind::Empty}, "", 0},
                    FaultCase{"Garbage", {Fault::Kind::Garbage}, "", 51},
                    FaultCase{"Dropped", {Fault::Kind::Drop, 0.5}, "transfer closed", 0},
                    FaultCase{"Stalled", {Fault::Kind::Stall, 0.5}, "Request timed out", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A share of 0.3 of ten bytes is three, "012". The answer still has status 200 and counts as
// finished, so the client can't tell it from a whole file, unlike a dropped transfer, which ends
// as an error.
TEST_F(ContentServerTest, ACutShortFileIsItsStartServedWhole) {
    std::ofstream(cdn + "/store.csv") << "0123456789";
    content->SetFault("store.csv", {Fault::Kind::Truncate, 0.3});
    Outcome o;
    downloader().DownloadAsset(content->BaseUrl() + "store.csv", nullptr, o.Fail(), o.Finished(), 15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    EXPECT_EQ(o.file.text(), "012");
    EXPECT_EQ(o.file.statusCode, 200);
}

struct FaultText {
    const char* text;
    bool valid;
};

class FaultSwitch : public testing::TestWithParam<FaultText> {};

TEST_P(FaultSwitch, ReadsWhatServeAccepts) {
    std::string error;
    // Parse gives either a fault or a reason: the error text must stay empty on success and must
    // be filled on refusal.
    auto fault = Fault::Parse(GetParam().text, &error);
    EXPECT_EQ(fault.has_value(), GetParam().valid) << GetParam().text;
    EXPECT_EQ(error.empty(), GetParam().valid) << error;
}

// Some kinds work without a number (truncate, endless) while status needs one. The limits differ
// by kind as well: drop takes 1, truncate refuses 1.5 and slow refuses 0. Text left over after a
// number is refused, not ignored.
INSTANTIATE_TEST_SUITE_P(Texts, FaultSwitch,
                         testing::Values(FaultText{"status:503", true}, FaultText{"truncate:0.95", true},
                                         FaultText{"truncate", true}, FaultText{"endless", true},
                                         FaultText{"drop:1", true}, FaultText{"status", false},
                                         FaultText{"status:42", false}, FaultText{"truncate:1.5", false},
                                         FaultText{"stall:x", false}, FaultText{"sluggish", false},
                                         FaultText{"slow:0.5", true}, FaultText{"slow:0", false},
                                         FaultText{"random:0.5junk", false}),
                         [](const auto& info) {
                             std::string n;
                             // gtest doesn't allow colons or dots in test names, so truncate:0.95
                             // becomes truncate_0_95. Two texts that differ only in such
                             // characters would collide. The cast keeps isalnum defined for
                             // negative char values.
                             for (char c : std::string(info.param.text))
                                 n += std::isalnum((unsigned char)c) ? c : '_';
                             return n;
                         });

}  // namespace
}  // namespace MuvraTest
