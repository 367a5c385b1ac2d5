// The service as a client meets it over HTTP: a session token for every call, only the player's own
// data, values a play can reach, limits on sizes and rates, and clear errors for what is not a call —
// with nothing stored for any refused request.
#include <nlohmann/json.hpp>

#include "cloud/ServiceFixture.h"
#include "platform/net/Base64.h"
#include "support/CaseName.h"

namespace MuvraTest {
namespace {

using Json = nlohmann::json;

struct Session {
    std::string playerId, token;
};

class ServiceTest : public testing::Test {
protected:
    // Each test gets an empty database and a service on a port of its own. The client is bound to
    // that port, so a test that replaces the service has to replace the client too.
    void SetUp() override {
        Platform::SqliteCloudStore::Options options;
        options.fullSync = false;
        store_ = Platform::SqliteCloudStore::OpenFile(dir_.path() / "cloud.sqlite", options);
        ASSERT_TRUE(store_);
        service_ = std::make_unique<TestService>(*store_);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->port());
    }
    // Creates the player on the first login from a device. The id and the token returned belong
    // together: the service refuses a token used on another player's path.
    Session Login(const std::string& device) {
        auto res = client_->Post("/v1/login/device", Json{{"deviceId", device}, {"create", true}}.dump(),
                                 "application/json");
        EXPECT_TRUE(res && res->status == 200);
        auto json = Json::parse(res->body);
        return {json["playerId"], json["token"]};
    }
    // An empty token sends no Authorization header at all, which is how the case without a token
    // is made. The body is ignored for GET.
    httplib::Result Call(const std::string& method, const std::string& path, const std::string& token,
                         const std::string& body = "") {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return method == "GET" ? client_->Get(path, headers)
                               : client_->Post(path, headers, body, "application/json");
    }

    // Destroyed from the bottom up: the client before the service it talks to, the service before
    // the store it refers to, and the directory with the database file last.
    TempDirectory dir_;
    std::unique_ptr<Platform::SqliteCloudStore> store_;
    std::unique_ptr<TestService> service_;
    std::unique_ptr<httplib::Client> client_;
};

struct BadCase {
    const char* description;
    const char* method;
    std::string path;  // "ME" is the player's id, "OTHER" another player's
    // Which token goes with the request. Own and Others are valid sessions of the two players;
    // Expired and Forged are made at the start of the test from the first player's id and token.
    enum Token { Own, None, Expired, Forged, Others } token;
    std::string body;
    int status;
    const char* error;
};

// Every refused request: its status, its error's name, and that nothing of it was stored.
TEST_F(ServiceTest, BadRequestsAreRefusedClearlyAndStoreNothing) {
    const Session me = Login("phone-me"), other = Login("phone-other");
    // Issued as if two hours ago, which is past the hour that a token lasts. The signature is
    // genuine, so only the age can be the reason for the refusal.
    const std::string expired = service_->tokens().Issue(me.playerId, service_->now - 7200);
    // Changes the last character to one that surely differs: a '0' becomes '1' and anything else
    // becomes '0'. Writing a fixed character could leave the token as it was.
    std::string forged = me.token;
    forged.back() = forged.back() == '0' ? '1' : '0';
    // A valid write, used where the token or the path is what is wrong. If one of those checks
    // were missing, this value would be stored and found at the end.
    const std::string write = R"({"writes":{"player":{"value":"hacked"}}})";
    // The sizes are chosen to meet different limits: a value of 600 KiB fits into a body that is
    // still accepted but is too long itself, while 2 MiB of spaces is refused as a body. 1000001
    // is refused as a score, with 422, because the request is well formed and only its value is
    // not.
    const BadCase cases[] = {
        {"malformed JSON", "POST", "/v1/players/ME/data", BadCase::Own, "{\"writes\":", 400, "InvalidParams"},
        {"a list for a body", "POST", "/v1/players/ME/data", BadCase::Own, "[1,2]", 400, "InvalidParams"},
        {"a number for a value", "POST", "/v1/players/ME/data", BadCase::Own,
         R"({"writes":{"player":{"value":5}}})", 400, "InvalidParams"},
        {"a text for a statistic", "POST", "/v1/players/ME/statistics", BadCase::Own,
         R"({"values":{"TotalHighScore":"999"}})", 400, "InvalidParams"},
        {"a fraction for a statistic", "POST", "/v1/players/ME/statistics", BadCase::Own,
         R"({"values":{"TotalHighScore":1.5}})", 400, "InvalidParams"},
        {"a score above the most a play reaches", "POST", "/v1/players/ME/statistics", BadCase::Own,
         R"({"values":{"TotalHighScore":1000001}})", 422, "ScoreRefused"},
        {"a negative score", "POST", "/v1/players/ME/statistics", BadCase::Own,
         R"({"values":{"StarHighScores":-1}})", 422, "ScoreRefused"},
        {"a value too long", "POST", "/v1/players/ME/data", BadCase::Own,
         Json{{"writes", {{"player", {{"value", std::string(600 * 1024, 'x')}}}}}}.dump(), 413,
         "PayloadTooLarge"},
        {"a body too large", "POST", "/v1/players/ME/data", BadCase::Own, std::string(2 * 1024 * 1024, ' '),
         413, "PayloadTooLarge"},
        {"a key too long", "POST", "/v1/players/ME/data", BadCase::Own,
         Json{{"writes", {{std::string(200, 'k'), {{"value", "v"}}}}}}.dump(), 400, "InvalidParams"},
        {"no token", "POST", "/v1/players/ME/data", BadCase::None, write, 401, "Unauthorized"},
        {"an expired token", "POST", "/v1/players/ME/data", BadCase::Expired, write, 401, "Unauthorized"},
        {"a forged token", "POST", "/v1/players/ME/data", BadCase::Forged, write, 401, "Unauthorized"},
        {"another player's id in the path", "POST", "/v1/players/OTHER/data", BadCase::Own, write, 403,
         "Forbidden"},
        {"another player's token on my path", "POST", "/v1/players/ME/statistics", BadCase::Others,
         R"({"values":{"TotalHighScore":5}})", 403, "Forbidden"},
        {"SQL in a player id", "POST", "/v1/players/ME'%20OR%20'1'='1/data", BadCase::Own, write, 400,
         "InvalidParams"},
        {"SQL in a statistic's name", "POST", "/v1/players/ME/statistics", BadCase::Own,
         R"({"values":{"x'); DROP TABLE statistics; --":5}})", 400, "InvalidParams"},
        {"a reset by a player", "POST", "/v1/statistics/TotalHighScore/reset", BadCase::Own, "{}", 404,
         "NotFound"},
        {"a count over the limit", "GET", "/v1/leaderboards/TotalHighScore?count=100000", BadCase::Own, "",
         400, "InvalidParams"},
        {"a call that is not there", "POST", "/v1/players/ME/everything", BadCase::Own, "{}", 404,
         "NotFound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        std::string path = c.path;
        // Replaces the first occurrence of each placeholder with a real id. The ids exist only
        // after the logins, so the table cannot hold them.
        for (auto [from, to] :
             {std::pair<std::string, std::string>{"ME", me.playerId}, {"OTHER", other.playerId}})
            if (auto at = path.find(from); at != std::string::npos) path.replace(at, from.size(), to);
        const std::string token = c.token == BadCase::Own       ? me.token
                                  : c.token == BadCase::Expired ? expired
                                  : c.token == BadCase::Forged  ? forged
                                  : c.token == BadCase::Others  ? other.token
                                                                : "";
        auto res = Call(c.method, path, token, c.body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
        // Even a refusal must answer with a JSON object that names its error. Parsing without
        // exceptions lets a plain text answer fail the check with its body shown.
        auto json = Json::parse(res->body, nullptr, false);
        ASSERT_TRUE(json.is_object()) << res->body;
        EXPECT_EQ(json.value("error", ""), c.error) << res->body;
    }
    // Asks the store directly and not the service, so a write that was refused in the answer but
    // kept in the database would be found. Both players are checked because one case aims at the
    // other's data.
    for (const auto& who : {me, other}) {
        Platform::CloudBackend::UserData data;
        std::string error;
        ASSERT_TRUE(store_->ReadUserData(who.playerId, {}, data, error)) << error;
        EXPECT_TRUE(data.empty());
    }
    Platform::CloudBackend::Leaderboard board;
    std::string error;
    // The return value is left unchecked: a statistic that nobody has posted may not exist, and
    // the store then reports an error. An empty board is what counts.
    store_->GetLeaderboard("TotalHighScore", 0, 10, service_->now, board, error);
    EXPECT_TRUE(board.entries.empty());
    std::vector<Platform::CloudStore::StoredEvent> events;
    ASSERT_TRUE(store_->ReadPlayerEvents(events, error));
    EXPECT_TRUE(events.empty());
}

TEST_F(ServiceTest, AClientOverItsRateIsAnswered429WithWhenToComeBack) {
    Cloud::CloudService::Options options;
    options.requestsPerSecond = 5;
    options.burst = 5;
    // Puts a second service with tighter limits in place of the one from SetUp, on the same store.
    // It listens on another port, so the client is made anew.
    service_ = std::make_unique<TestService>(*store_, options);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->port());
    int ok = 0, refused = 0;
    for (int i = 0; i < 8; ++i) {
        auto res = client_->Get("/v1/time");
        ASSERT_TRUE(res);
        if (res->status == 200) ++ok;
        if (res->status == 429) {
            ++refused;
            EXPECT_EQ(res->get_header_value("Retry-After"), "1");
        }
    }
    // The burst allows five requests at once and the other three of the eight are refused. These
    // exact counts hold because the test does not move the service's clock during the loop.
    EXPECT_EQ(ok, 5);
    EXPECT_EQ(refused, 3);
    service_->now = service_->now + 1;  // a second later a new request goes through
    EXPECT_EQ(client_->Get("/v1/time")->status, 200);
}

TEST_F(ServiceTest, APlayerMayDefineANewStatisticButNotChangeOneThatRuns) {
    const Session me = Login("phone");
    ASSERT_EQ(
        Call("POST", "/v1/statistics/Weekly/define", me.token, R"({"aggregation":0,"resetSeconds":604800})")
            ->status,
        200);
    // The second definition asks for another aggregation and a reset after one second. It is
    // answered with 200 like the first, so only the store can tell that it changed nothing.
    ASSERT_EQ(Call("POST", "/v1/statistics/Weekly/define", me.token, R"({"aggregation":2,"resetSeconds":1})")
                  ->status,
              200);
    Platform::CloudBackend::Leaderboard board;
    std::string error;
    ASSERT_TRUE(store_->GetLeaderboard("Weekly", 0, 1, service_->now, board, error)) << error;
    // 604800 seconds are a week, the period of the first definition. Had the second one been
    // taken, the next reset would be one second away.
    EXPECT_DOUBLE_EQ(board.nextReset, service_->now + 604800);
}

TEST(SecretFile, IsMadeOwnerOnlyOnFirstStartKeptAfterAndRefusedWhenOthersMayRead) {
    TempDirectory dir;
    const auto file = dir.path() / "secret";
    std::string error;
    auto first = Backends::LoadOrCreateSecret(file, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The second call must read the file and not make a new secret, or every token issued before a
    // restart would stop working.
    auto again = Backends::LoadOrCreateSecret(file, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, *first);
    // Adds reading by the group, turning 0600 into 0640. The secret is then refused although it is
    // unchanged, and the message tells the operator the command that puts it right.
    std::filesystem::permissions(file, std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    EXPECT_FALSE(Backends::LoadOrCreateSecret(file, &error));
    EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
}

}  // namespace
}  // namespace MuvraTest

namespace MuvraTest {
namespace {

// A verifier that replays runs plugs in where the bound check is: it gets each posted value with its
// replay, and a refusal stores nothing of the post.
class ReplayNeeded : public Cloud::ScoreVerifier {
public:
    // Accepts a value only when its replay is the text "replays to " followed by that value: 5
    // needs "replays to 5". An empty optional means accepted and a text is the reason for the
    // refusal. A missing replay arrives as a null pointer.
    std::optional<std::string> Check(const std::string&, const std::string& statistic, int64_t value,
                                     const std::string* replay) override {
        // Noted before the decision, so refused values are in the list as well and the test can
        // compare all that was asked.
        seen.push_back(statistic + "=" + std::to_string(value) + ":" + (replay ? *replay : "none"));
        if (!replay || *replay != "replays to " + std::to_string(value))
            return "the run does not replay to it";
        return std::nullopt;
    }
    std::vector<std::string> seen;
};

TEST(ScoreVerifierPlug, GetsEveryValueWithItsReplayAndARefusalStoresNothing) {
    TempDirectory dir;
    auto store = Platform::SqliteCloudStore::OpenFile(dir.path() / "cloud.sqlite", {});
    ASSERT_TRUE(store);
    // Signs with a fixed key. The service's clock below stands still at 100, so the token from the
    // login does not run out during the test.
    Cloud::SessionTokens tokens([](std::string_view m) { return Backends::HmacSha256Hex("key", m); }, 60);
    ReplayNeeded verifier;
    Cloud::CloudService service(*store, tokens, verifier, {}, [] { return 100.0; });
    // Calls the service without a server or a socket. The body is the fourth field and the
    // Authorization header the fifth, which is empty here because a login has no token yet.
    auto login =
        service.Handle({"POST", "/v1/login/device", "", R"({"deviceId":"d","create":true})", "", "a"});
    ASSERT_EQ(login.status, 200);
    auto json = Json::parse(login.body);
    const std::string path = "/v1/players/" + json["playerId"].get<std::string>() + "/statistics";
    const std::string auth = "Bearer " + json["token"].get<std::string>();
    // A replay travels as Base64; the verifier gets its bytes.
    auto refused = service.Handle(
        {"POST", path, "",
         Json{{"values", {{"A", 5}, {"B", 7}}},
              {"replays", {{"A", Platform::ToBase64("replays to 5")}, {"B", Platform::ToBase64("forged")}}}}
             .dump(),
         auth, "a"});
    EXPECT_EQ(refused.status, 422);
    // Both values were shown to the verifier, and the replays arrive decoded. A is good and B is
    // not, so the refusal of the whole post must come before A is stored.
    EXPECT_EQ(verifier.seen, (std::vector<std::string>{"A=5:replays to 5", "B=7:forged"}));
    Platform::CloudBackend::Leaderboard board;
    std::string error;
    EXPECT_FALSE(store->GetLeaderboard("A", 0, 5, 100, board, error));  // nothing of the post was stored
    // The same value and replay for A, now without B beside it. It is accepted, so the earlier
    // refusal was owed to B alone and left nothing behind that blocks a new post.
    auto accepted = service.Handle(
        {"POST", path, "",
         Json{{"values", {{"A", 5}}}, {"replays", {{"A", Platform::ToBase64("replays to 5")}}}}.dump(), auth,
         "a"});
    EXPECT_EQ(accepted.status, 200);
    ASSERT_TRUE(store->GetLeaderboard("A", 0, 5, 100, board, error)) << error;
    EXPECT_EQ(board.entries.at(0).value, 5);
}

}  // namespace
}  // namespace MuvraTest
