// The muvra-cloud program itself: serve on a store, killed (SIGKILL) in the middle of a session and
// started again on the same store and secret, where the session's token still holds; then the operator's
// commands: top prints the board as JSON lines, reset-season starts an empty season.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "backends/cloud-http/HttpCloudBackend.h"
#include "backends/headless/HeadlessHost.h"
#include "cloud/ServiceFixture.h"
#include "platform/net/Base64.h"
#include "support/FileText.h"
#include "support/RecordedRun.h"
#include "support/ShippedSongs.h"

// The environment of this process, passed on to the spawned program unchanged.
extern char** environ;

namespace MuvraTest {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Found from the test binary's own path, so the working directory does not matter: a test at
// /build/tests/x runs /build/bin/muvra-cloud.
const fs::path kProgram = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "muvra-cloud";

// One muvra-cloud serve, its port read from the line it prints when it listens.
class Serving {
public:
    // Starts the program with its standard output on a pipe and waits for the first line, so when
    // the constructor returns with a port the service is already listening. The expectations here
    // do not stop the test; a failed start shows as a port of -1 or 0.
    explicit Serving(const std::vector<std::string>& args) {
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child the pipe's write end becomes standard output, and the read end, which
        // belongs to the parent, is closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> all = {kProgram.string(), "serve"};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers lead into the strings of the vector above, which must not change or go away
        // before the spawn. The list ends with a null pointer, as posix_spawn requires.
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's copy of the write end is closed before reading. If the child exits without
        // printing a line, the read then meets the end of the file and the loop stops instead of
        // waiting forever.
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        // The port is what follows the last colon: a line ending in ":8080" gives 8080. No colon
        // gives -1 and a text that is no number gives 0, and both fail the check below with the
        // line in the message.
        const auto at = line.rfind(':');
        port_ = at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 1);
        EXPECT_GT(port_, 0) << line;
    }
    ~Serving() { Kill(SIGTERM); }
    // Waits for the process to be gone, so a following start finds the store released. Setting the
    // pid to -1 makes a second call do nothing, which lets the destructor run after an explicit
    // kill.
    void Kill(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = -1;
};

// Runs the program through the shell and returns its output and errors as one text. The arguments
// are not quoted here, so callers put paths in single quotes themselves. The exit status is not
// reported.
std::string Command(const std::string& args) {
    const std::string command = "'" + kProgram.string() + "' " + args + " 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

TEST(CloudProgram, ServesOnAfterAKillAndItsOperatorCommandsReadAndResetTheBoard) {
    ASSERT_TRUE(fs::is_regular_file(kProgram)) << "build muvra-cloud first";
    TempDirectory dir;
    const std::string store = "sqlite:" + (dir.path() / "cloud.sqlite").string();
    std::string token, player;
    {
        // Port 0 lets the system pick a free one, which Serving reads from the printed line.
        Serving service({"--store", store, "--port", "0", "--quiet", "yes"});
        httplib::Client client("127.0.0.1", service.port());
        auto login =
            client.Post("/v1/login/device", R"({"deviceId":"phone","create":true})", "application/json");
        ASSERT_TRUE(login && login->status == 200);
        auto json = Json::parse(login->body);
        token = json["token"];
        player = json["playerId"];
        const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
        ASSERT_EQ(client
                      .Post("/v1/players/" + player + "/statistics", auth,
                            R"({"values":{"TotalHighScore":4200}})", "application/json")
                      ->status,
                  200);
        // SIGKILL leaves the program no chance to finish anything, so whatever it has answered
        // with 200 must already be in the store. The checks on the board further down rely on that
        // score.
        service.Kill(SIGKILL);
    }
    // The secret was made owner-only beside the database on the first start, and is not in any output.
    const fs::path secret = dir.path() / "cloud.sqlite.secret";
    ASSERT_TRUE(fs::exists(secret));
    // Compared after masking with all permission bits, so reading and writing by the owner must be
    // the full set: 0600.
    EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    {
        Serving again({"--store", store, "--port", "0", "--quiet", "yes"});
        httplib::Client client("127.0.0.1", again.port());
        // The token was issued by the killed process. It is accepted because the new process reads
        // the same secret from beside the database.
        const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
        auto res = client.Post("/v1/players/" + player + "/data", auth,
                               R"({"writes":{"player":{"value":"kept"}}})", "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << res->body;
    }
    const std::string top = Command("top --store '" + store + "' --board TotalHighScore --limit 5");
    // Parsing without exceptions turns bad output into a value that is not an object, and the
    // check below then prints it. A second row would fail as well, since two lines are not one
    // JSON document.
    auto row = Json::parse(top, nullptr, false);
    ASSERT_TRUE(row.is_object()) << top;
    EXPECT_EQ(row["rank"], 1);
    EXPECT_EQ(row["playerId"], player);
    EXPECT_EQ(row["value"], 4200);
    // The reset reports the new season's number, and top then prints nothing at all, because the
    // score of 4200 belongs to the season before.
    EXPECT_NE(Command("reset-season --store '" + store + "' --board TotalHighScore").find("season 1"),
              std::string::npos);
    EXPECT_EQ(Command("top --store '" + store + "' --board TotalHighScore"), "");
    EXPECT_NE(Command("top --store nowhere:x --board TotalHighScore").find("sqlite:FILE or postgres:URL"),
              std::string::npos);
}

// Served with the songs' content, the program ranks a song's score only with a replay that plays to
// it: the genuine run is ranked, the same replay under a raised score is refused and not stored.
TEST(CloudProgram, WithTheSongsContentItRanksOnlyScoresTheirReplayProves) {
    ASSERT_TRUE(fs::is_regular_file(kProgram)) << "build muvra-cloud first";
    const auto songs = ShippedSongs();
    if (songs.empty() || !fs::exists(songs.front().document))
        GTEST_SKIP() << "the content is not built (the normal build makes it)";
    const auto& song = songs.front();
    const auto run = RecordRun(ReadBytes(song.document), &song.record, "miss-after=20", 1080, 1920);
    ASSERT_TRUE(run.error.empty()) << run.error;
    TempDirectory dir;
    const fs::path source = MUVRA_SOURCE_DIR;
    const std::string store = "sqlite:" + (dir.path() / "cloud.sqlite").string();
    // Each song has a board of its own, named by its storeID. The content given to the service has
    // to include that song for the replay to be played.
    const std::string board = "LevelHighScore_" + song.record.storeID;
    Serving service({"--store", store, "--port", "0", "--quiet", "yes", "--content",
                     (source / "cdn").string() + ":" + (source / "assets" / "songs").string()});
    httplib::Client client("127.0.0.1", service.port());
    auto login = client.Post("/v1/login/device", R"({"deviceId":"phone","create":true})", "application/json");
    ASSERT_TRUE(login && login->status == 200);
    auto json = Json::parse(login->body);
    const httplib::Headers auth = {{"Authorization", "Bearer " + json["token"].get<std::string>()}};
    const std::string path = "/v1/players/" + json["playerId"].get<std::string>() + "/statistics";
    // Sends the same genuine replay whatever the value, so the score is the one thing that can be
    // wrong. Raw HTTP carries the replay as Base64, while the backend below is given its bytes.
    auto post = [&](int64_t value) {
        return client.Post(
            path, auth,
            Json{{"values", {{board, value}}}, {"replays", {{board, Platform::ToBase64(run.replay)}}}}.dump(),
            "application/json");
    };
    auto raised = post(run.summary.score + 1000);
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->status, 422) << raised->body;
    EXPECT_NE(raised->body.find("ScoreRefused"), std::string::npos) << raised->body;
    // The genuine run as the game posts it: through its HTTP backend, the replay beside the score.
    Platform::HeadlessHost host;
    Platform::HttpCloudBackend game(host.world(), "http://127.0.0.1:" + std::to_string(service.port()) + "/",
                                    "");
    // The backend makes progress only when frames are stepped, and the sleep gives the service
    // real time to answer. The limit of 5000 rounds keeps a lost answer from hanging the test.
    auto settle = [&] {
        for (int i = 0; i < 5000 && game.pendingCount() > 0; ++i) {
            host.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    std::string gamePlayer, error = "no answer";
    game.LoginWithDevice(
        "game-phone", true, [&](const Platform::CloudBackend::LoginResult& r) { gamePlayer = r.playerId; },
        [&](const std::string& e) { error = e; });
    settle();
    ASSERT_FALSE(gamePlayer.empty());
    game.UpdateStatistics(
        gamePlayer, {{board, run.summary.score}}, {{board, run.replay}}, [&] { error.clear(); },
        [&](const std::string& e) { error = e; });
    settle();
    EXPECT_EQ(error, "");
    service.Kill(SIGTERM);
    // The raised score was posted by another player than the genuine one. Had it been stored, top
    // would print two lines, the parse would fail and row would not be an object.
    auto row = Json::parse(Command("top --store '" + store + "' --board " + board), nullptr, false);
    ASSERT_TRUE(row.is_object());
    EXPECT_EQ(row["value"], run.summary.score);
    // A content folder without a catalogue is refused at start, not served.
    EXPECT_NE(Command("serve --store '" + store + "' --port 0 --content '" + dir.path().string() + "'")
                  .find("no store.csv"),
              std::string::npos);
}

}  // namespace
}  // namespace MuvraTest
