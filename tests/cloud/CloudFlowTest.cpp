// The game's HTTP backend on a real service: game instances with their own worlds (their own data)
// sharing a player after a link, a ranking of several players, a service stopped and started again in
// the middle of a session, and two services over one PostgreSQL serving one ranking.
#include "backends/cloud-http/HttpCloudBackend.h"
#include "backends/headless/HeadlessHost.h"
#include "cloud/ServiceFixture.h"

namespace MuvraTest {
namespace {

using Platform::CloudBackend;
// Handed both to each game's backend and to the service's token check in SetUp. The two sides have
// to use the same value for a social login to be accepted.
const std::string kProviderKey = "stand-in provider key for the tests";

// One game instance: its own world stepping its own backend to the service.
struct Game {
    explicit Game(const std::string& url) : backend(host.world(), url, kProviderKey) {
        // Takes the social token apart on the game's side: the prefix is 12 characters long, so
        // "fb-token-of-1001" yields the identity "1001". A token without the prefix yields
        // nothing.
        backend.SetTokenCheck("facebook", [](const std::string& token) -> std::optional<std::string> {
            if (token.rfind("fb-token-of-", 0) != 0) return std::nullopt;
            return token.substr(12);
        });
    }
    // Steps frames until every call answered (real time passes for the service's answers).
    void Settle() {
        // Gives up after 2000 steps with a millisecond's sleep in each, so a service that does not
        // answer fails the test instead of hanging it. The ASSERT below leaves only this function;
        // the calling test goes on.
        for (int i = 0; i < 2000 && backend.pendingCount() > 0; ++i) {
            host.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        host.Step();
        ASSERT_EQ(backend.pendingCount(), 0u);
    }
    std::string Login(const std::string& device) {
        std::string id, error;
        backend.LoginWithDevice(
            device, true, [&](const CloudBackend::LoginResult& r) { id = r.playerId; },
            [&](const std::string& e) { error = e; });
        // The callbacks write to locals of this function by reference, so the call has to be
        // settled before it returns. The other helpers follow the same order.
        Settle();
        EXPECT_EQ(error, "");
        return id;
    }
    // The error of a call, "" when it succeeded.
    std::string Write(const std::string& player, const std::string& key, const std::string& value) {
        // Starts as a text that is not empty, so a call whose callbacks never run cannot pass for
        // a success. Only the success callback clears it.
        std::string error = "no answer";
        backend.UpdateUserData(
            player, {{key, {value, std::nullopt}}},
            [&](const std::map<std::string, int64_t>&) { error.clear(); },
            [&](const std::string& e) { error = e; });
        Settle();
        return error;
    }
    std::string Post(const std::string& player, int64_t score) {
        std::string error = "no answer";
        backend.UpdateStatistics(
            player, {{"TotalHighScore", score}}, [&] { error.clear(); },
            [&](const std::string& e) { error = e; });
        Settle();
        return error;
    }
    CloudBackend::Leaderboard Top(int count) {
        CloudBackend::Leaderboard board;
        std::string error;
        backend.GetLeaderboard(
            "TotalHighScore", 0, count, [&](const CloudBackend::Leaderboard& b) { board = b; },
            [&](const std::string& e) { error = e; });
        Settle();
        EXPECT_EQ(error, "");
        return board;
    }

    // Declared before the backend because the backend is constructed from this host's world.
    // Members are built in the order of their declaration and destroyed in reverse.
    Platform::HeadlessHost host;
    Platform::HttpCloudBackend backend;
};

class FlowTest : public testing::Test {
protected:
    void SetUp() override {
        Platform::SqliteCloudStore::Options options;
        options.fullSync = false;
        store_ = Platform::SqliteCloudStore::OpenFile(dir_.path() / "cloud.sqlite", options);
        ASSERT_TRUE(store_);
        service_ = std::make_unique<TestService>(*store_);
        service_->service().SetTokenCheck("facebook", [](const std::string& token) {
            return Backends::CheckStandInToken(kProviderKey, "facebook", token);
        });
    }
    // The order of these members matters: the service refers to the store and the store's file
    // lies in the directory. Destruction runs from the bottom up, so the service goes first and
    // the directory last.
    TempDirectory dir_;
    std::unique_ptr<Platform::SqliteCloudStore> store_;
    std::unique_ptr<TestService> service_;
};

TEST_F(FlowTest, TwoGamesShareAPlayerAfterALink) {
    Game phone(service_->url()), tablet(service_->url());
    const std::string player = phone.Login("phone-device");
    ASSERT_EQ(phone.Write(player, "player", "record from the phone"), "");
    std::string error = "no answer";
    // Ties the identity behind the token to the phone's player. The tablet's later login with the
    // same token must then arrive at that player and not at its own guest.
    phone.backend.LinkSocial(
        player, "facebook", "fb-token-of-1001", false, [&] { error.clear(); },
        [&](const std::string& e) { error = e; });
    phone.Settle();
    ASSERT_EQ(error, "");
    // The tablet has its own guest first, then logs in with the same social identity.
    const std::string guest = tablet.Login("tablet-device");
    EXPECT_NE(guest, player);
    std::string shared;
    tablet.backend.LoginWithSocial(
        "facebook", "fb-token-of-1001", false,
        [&](const CloudBackend::LoginResult& r) { shared = r.playerId; },
        [&](const std::string& e) { error = e; });
    tablet.Settle();
    ASSERT_EQ(shared, player) << error;
    CloudBackend::UserData data;
    // The empty key list names no record in particular, and the phone's record must still come
    // back.
    tablet.backend.ReadUserData(
        player, {}, [&](const CloudBackend::UserData& d) { data = d; },
        [&](const std::string& e) { error = e; });
    tablet.Settle();
    EXPECT_EQ(data["player"].value, "record from the phone");
    // A token the stand-in never vouched for is refused by the service.
    tablet.backend.LoginWithSocial(
        "facebook", "not-a-token", false, [](const CloudBackend::LoginResult&) {},
        [&](const std::string& e) { error = e; });
    tablet.Settle();
    // The message has to begin with the error's name; rfind with position 0 is a test for a
    // prefix.
    EXPECT_EQ(error.rfind("InvalidToken", 0), 0u) << error;
}

TEST_F(FlowTest, TheRankingListsEveryPlayerInOrderWithTheRowsRoundEach) {
    std::vector<std::unique_ptr<Game>> games;
    std::vector<std::string> players;
    for (int i = 0; i < 6; ++i) {
        games.push_back(std::make_unique<Game>(service_->url()));
        players.push_back(games.back()->Login("device-" + std::to_string(i)));
        // Player i posts 100 * (i + 1), so the scores run from 100 to 600 and the best player was
        // the last to join. That is why row i of the board must be players[5 - i].
        ASSERT_EQ(games.back()->Post(players.back(), 100 * (i + 1)), "");
    }
    auto board = games[0]->Top(10);
    ASSERT_EQ(board.entries.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(board.entries[i].playerId, players[5 - i]);
        EXPECT_EQ(board.entries[i].value, 100 * (6 - i));
    }
    CloudBackend::Leaderboard around;
    // One row on each side of players[2], who has 300 points, makes three entries with that player
    // in the middle. Positions count from 0: 600, 500 and 400 points stand before, so the position
    // is 3.
    games[2]->backend.GetLeaderboardAround("TotalHighScore", players[2], 1,
                                           [&](const CloudBackend::Leaderboard& b) { around = b; }, {});
    games[2]->Settle();
    ASSERT_EQ(around.entries.size(), 3u);
    EXPECT_EQ(around.entries[1].playerId, players[2]);
    EXPECT_EQ(around.entries[1].position, 3);
    // A score no play reaches is refused and does not move the ranking.
    EXPECT_EQ(games[0]->Post(players[0], 5000000).rfind("ScoreRefused", 0), 0u);
    // Had the refused score been stored, players[0] would now lead with 5000000 instead of the 600
    // of the last player.
    EXPECT_EQ(games[0]->Top(1).entries[0].value, 600);
}

TEST_F(FlowTest, AServiceStoppedMidSessionFailsCallsAsUnreachableAndTheSameSessionGoesOnAfterItsRestart) {
    Game game(service_->url());
    const std::string player = game.Login("phone");
    ASSERT_EQ(game.Write(player, "player", "before"), "");
    // Remembered before the stop, because the game keeps the address it was built with. The
    // service must come back on the same port for the session to go on.
    const int port = service_->port();
    service_->Stop();
    EXPECT_EQ(game.Write(player, "player", "while down"), Platform::HttpCloudBackend::UNREACHABLE_MESSAGE);
    service_->Start(port);
    ASSERT_EQ(service_->port(), port);
    EXPECT_EQ(game.Write(player, "player", "after"), "");
    CloudBackend::UserData data;
    game.backend.ReadUserData(player, {"player"}, [&](const CloudBackend::UserData& d) { data = d; }, {});
    game.Settle();
    EXPECT_EQ(data["player"].value, "after");
    // Two writes were stored, "before" and "after", so the version is 2. A write kept during the
    // stop and delivered later would have made it 3.
    EXPECT_EQ(data["player"].version, 2);
}

TEST_F(FlowTest, AnExpiredSessionIsRenewedByLoggingInAgain) {
    Game game(service_->url());
    const std::string player = game.Login("phone");
    // Moves the service's own clock, so no real time has to pass. The write below must succeed
    // without another Login here, which leaves it to the backend to renew the session and repeat
    // the call.
    service_->now = service_->now + 2 * 3600;  // past the token's hour
    EXPECT_EQ(game.Write(player, "player", "later"), "");
}

TEST(TwoServices, OverOnePostgresServeOneRanking) {
    auto& server = SharedPostgres();
    ASSERT_EQ(server.error(), "");
    const std::string db = server.NewDatabase();
    ASSERT_FALSE(db.empty()) << server.error();
    std::string error;
    auto storeA = Platform::PostgresCloudStore::Open(db, 4, &error);
    auto storeB = Platform::PostgresCloudStore::Open(db, 4, &error);
    ASSERT_TRUE(storeA && storeB) << error;
    // The same secret: each takes the other's tokens.
    TestService a(*storeA), b(*storeB);
    std::vector<std::unique_ptr<Game>> games;
    std::vector<std::string> players;
    for (int i = 0; i < 6; ++i) {
        // Odd games talk to one service and even games to the other, three each. A ranking kept
        // inside one service would show three rows instead of six.
        games.push_back(std::make_unique<Game>(i % 2 ? a.url() : b.url()));
        players.push_back(games.back()->Login("device-" + std::to_string(i)));
        ASSERT_EQ(games.back()->Post(players.back(), 10 * (i + 1)), "");
    }
    // The readers log in because the calls need a session, but they post no score and so do not
    // appear among the six entries.
    Game readerA(a.url()), readerB(b.url());
    readerA.Login("reader-a");
    readerB.Login("reader-b");
    auto fromA = readerA.Top(10), fromB = readerB.Top(10);
    ASSERT_EQ(fromA.entries.size(), 6u);
    ASSERT_EQ(fromB.entries.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(fromA.entries[i].playerId, players[5 - i]);
        EXPECT_EQ(fromB.entries[i].playerId, players[5 - i]);
    }
}

}  // namespace
}  // namespace MuvraTest
