// The contract every cloud store keeps, run against SQLite and a real PostgreSQL: accounts by device
// and social identity, versioned user data with optimistic writes, statistics with their aggregations
// and seasons, ranks and the rows round a player, profiles and events.
#include <algorithm>
#include <random>
#include <thread>

#include "cloud/StoreFixture.h"

namespace MuvraTest {
namespace {

using Platform::CloudBackend;

// Runs one set of expectations against two kinds of database through a parameterised fixture, so a
// behaviour that differs between them shows up as a failure of one kind. Calls report failure as a
// false return with a text in error, and the tests match only the start of that text. Time is
// passed in as plain numbers, so seasons and resets follow from the arguments and not from a
// clock. The tests create players by device login, write through one store, then read back through
// the same store or a second one opened on the same database.
std::string NewPlayer(Platform::CloudStore& store, const std::string& device) {
    CloudBackend::LoginResult login;
    std::string error;
    EXPECT_TRUE(store.LoginWithDevice(device, true, login, error)) << error;
    return login.playerId;
}

TEST_P(StoreTest, AccountsAreFoundByDeviceAndSocialIdentityAndLinksMoveOnlyWhenForced) {
    std::string error;
    CloudBackend::LoginResult a, again, none;
    // With create set to false an unknown device is refused. The refusal must leave no account
    // behind, otherwise the creating login below would not report newlyCreated.
    EXPECT_FALSE(store().LoginWithDevice("phone-a", false, none, error));
    // rfind with position 0 can only match at the start, so this is a prefix check: the code must
    // come first and any detail may follow it.
    EXPECT_EQ(error.rfind("AccountNotFound", 0), 0u) << error;
    ASSERT_TRUE(store().LoginWithDevice("phone-a", true, a, error)) << error;
    EXPECT_TRUE(a.newlyCreated);
    ASSERT_TRUE(store().LoginWithDevice("phone-a", true, again, error)) << error;
    EXPECT_EQ(again.playerId, a.playerId);
    EXPECT_FALSE(again.newlyCreated);

    const std::string b = NewPlayer(store(), "phone-b");
    ASSERT_TRUE(store().LinkSocial(a.playerId, "facebook", "fb-1", false, error)) << error;
    CloudBackend::LoginResult social;
    // Create is false here, so the login can succeed only through the link made just before.
    ASSERT_TRUE(store().LoginWithSocial("facebook", "fb-1", false, social, error)) << error;
    EXPECT_EQ(social.playerId, a.playerId);
    // Another player cannot take the identity without force; with it, the identity moves.
    EXPECT_FALSE(store().LinkSocial(b, "facebook", "fb-1", false, error));
    EXPECT_EQ(error.rfind("LinkedAccountAlreadyClaimed", 0), 0u) << error;
    ASSERT_TRUE(store().LinkSocial(b, "facebook", "fb-1", true, error)) << error;
    ASSERT_TRUE(store().LoginWithSocial("facebook", "fb-1", false, social, error)) << error;
    EXPECT_EQ(social.playerId, b);
    // The identity fb-2 is unclaimed, so the unknown player is the only reason left for this
    // refusal.
    EXPECT_FALSE(store().LinkSocial("NOSUCHPLAYER", "facebook", "fb-2", false, error));
}

TEST_P(StoreTest, UserDataKeepsVersionsAndAConflictingWriteStoresNothing) {
    std::string error;
    const std::string p = NewPlayer(store(), "phone");
    std::map<std::string, int64_t> versions;
    // The number beside each value is the version the writer expects to replace: 0 stands for a
    // key not yet written, and nullopt writes without a check. Both keys are new, so both come
    // back at version 1.
    ASSERT_TRUE(
        store().UpdateUserData(p, {{"player", {"v1", 0}}, {"state", {"s1", std::nullopt}}}, versions, error))
        << error;
    EXPECT_EQ(versions, (std::map<std::string, int64_t>{{"player", 1}, {"state", 1}}));
    ASSERT_TRUE(store().UpdateUserData(p, {{"player", {"v2", 1}}}, versions, error)) << error;
    EXPECT_EQ(versions["player"], 2);
    // One stale key fails the whole write: the other key of it is not written either.
    EXPECT_FALSE(store().UpdateUserData(p, {{"player", {"stale", 1}}, {"state", {"s2", std::nullopt}}},
                                        versions, error));
    EXPECT_EQ(error.rfind(CloudBackend::VERSION_CONFLICT, 0), 0u) << error;
    // The map still held player at 2 from the write before, so a refused write has to clear it and
    // not just leave it alone.
    EXPECT_TRUE(versions.empty());
    CloudBackend::UserData data;
    // An empty key list asks for all of the player's keys, which is why both player and state are
    // found below.
    ASSERT_TRUE(store().ReadUserData(p, {}, data, error)) << error;
    EXPECT_EQ(data["player"].value, "v2");
    EXPECT_EQ(data["player"].version, 2);
    EXPECT_EQ(data["state"].value, "s1");
    // A key that was never written is left out of the result and is no error. The size of 1 also
    // shows that player, left in data by the previous read, is gone.
    ASSERT_TRUE(store().ReadUserData(p, {"state", "absent"}, data, error)) << error;
    EXPECT_EQ(data.size(), 1u);
    // Text that looks like SQL is data like any other.
    const std::string sql = "x'); DROP TABLE user_data; --";
    ASSERT_TRUE(store().UpdateUserData(p, {{sql, {sql, std::nullopt}}}, versions, error)) << error;
    ASSERT_TRUE(store().ReadUserData(p, {sql}, data, error)) << error;
    EXPECT_EQ(data[sql].value, sql);
    // An unknown player fails the read, unlike an unknown key of a known player.
    EXPECT_FALSE(store().ReadUserData("NOSUCHPLAYER", {}, data, error));
}

TEST_P(StoreTest, StatisticsAggregateIntoSeasonsThatResetByScheduleAndByTheOperator) {
    std::string error;
    const std::string p = NewPlayer(store(), "phone");
    ASSERT_TRUE(store().DefineStatistic("best", CloudBackend::Aggregation::Best, 0, 1000, error)) << error;
    ASSERT_TRUE(store().DefineStatistic("last", CloudBackend::Aggregation::Last, 0, 1000, error)) << error;
    ASSERT_TRUE(store().DefineStatistic("sum", CloudBackend::Aggregation::Sum, 0, 1000, error)) << error;
    // The last two numbers are the season's length in seconds and the time of definition, so
    // season 0 runs from 1000 to 1100. The length of 0 given to the other three means no scheduled
    // reset.
    ASSERT_TRUE(store().DefineStatistic("weekly", CloudBackend::Aggregation::Best, 100, 1000, error))
        << error;
    // The order 50, 80, 30 gives each aggregation its own result: best 80, last 30, sum 160. A
    // rising order would make best and last equal and hide a mix-up.
    for (int64_t v : {50, 80, 30})
        ASSERT_TRUE(
            store().UpdateStatistics(p, {{"best", v}, {"last", v}, {"sum", v}, {"weekly", v}}, 1010, error))
            << error;
    // The sum already stands at 160, so adding INT64_MAX goes past the range of int64_t and must
    // stop at its upper end.
    ASSERT_TRUE(store().UpdateStatistics(p, {{"sum", INT64_MAX}}, 1010, error)) << error;
    // Returns the top value, or -1 for an empty board. The values written in this test are all
    // positive, so -1 cannot be mistaken for one.
    auto value = [&](const char* name, double now) {
        CloudBackend::Leaderboard board;
        EXPECT_TRUE(store().GetLeaderboard(name, 0, 10, now, board, error)) << error;
        return board.entries.empty() ? int64_t{-1} : board.entries[0].value;
    };
    EXPECT_EQ(value("best", 1020), 80);
    EXPECT_EQ(value("last", 1020), 30);
    EXPECT_EQ(value("sum", 1020), INT64_MAX);  // held at the end of the range, never wrapped
    CloudBackend::Leaderboard board;
    ASSERT_TRUE(store().GetLeaderboard("weekly", 0, 10, 1020, board, error)) << error;
    EXPECT_EQ(board.season, 0);
    EXPECT_DOUBLE_EQ(board.nextReset, 1100);
    // 250 seconds after the definition is two full seasons of 100, hence season 2. Nothing was
    // written in between, so the time given to the read is enough to move the season on, and the
    // values of season 0 no longer show.
    ASSERT_TRUE(store().GetLeaderboard("weekly", 0, 10, 1250, board, error)) << error;
    EXPECT_EQ(board.season, 2);
    EXPECT_TRUE(board.entries.empty());
    // This statistic has no schedule, so only an explicit reset can empty its board.
    ASSERT_TRUE(store().ResetStatistic("best", 1300, error)) << error;
    EXPECT_EQ(value("best", 1300), -1);
    EXPECT_FALSE(store().ResetStatistic("never-defined", 1300, error));
    EXPECT_EQ(error.rfind("StatisticNotFound", 0), 0u) << error;
    // Starts as true so that the false below must have been set by the call. Asking about an
    // unknown name succeeds, while resetting one fails.
    bool defined = true;
    ASSERT_TRUE(store().StatisticDefined("never-defined", defined, error)) << error;
    EXPECT_FALSE(defined);
}

// The ranking every reader sees: value high to low, ties by player id; pages from any start and the rows
// round any player agree with that order, also after values move between the count buckets.
TEST_P(StoreTest, PagesAndNeighbourhoodsAgreeWithTheFullOrder) {
    std::string error;
    // The fixed seed gives the same sequence of values in each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Negating the value lets the plain ascending sort of pairs put high values first and break
    // ties by ascending id, which is the order expected of the store.
    std::vector<std::pair<int64_t, std::string>> order;  // (-value, id)
    std::map<std::string, int64_t> latest;
    std::vector<std::string> players;
    for (int i = 0; i < 60; ++i) players.push_back(NewPlayer(store(), "phone-" + std::to_string(i)));
    ASSERT_TRUE(store().DefineStatistic("score", CloudBackend::Aggregation::Last, 0, 0, error)) << error;
    // Each player is written three times under Last, so earlier values must leave the ranking
    // again. Only the value of the final round stays in latest and counts in the expected order.
    for (int round = 0; round < 3; ++round)
        for (const auto& p : players) {
            // Small values (exact buckets), ties, large ones, and a negative one.
            const int64_t v = std::vector<int64_t>{5, 5, 300, 301, 70000, 1 << 20, -4}[random() % 7] + round;
            ASSERT_TRUE(store().UpdateStatistics(p, {{"score", v}}, 1, error)) << error;
            latest[p] = v;
        }
    for (const auto& [p, v] : latest) order.push_back({-v, p});
    std::sort(order.begin(), order.end());
    // The starts cover the first page, the middle and the end: 33 gives a full page of 9, 59 a
    // single row, and 60, just past the last player, an empty page that is still a success.
    for (int start : {0, 1, 7, 33, 59, 60}) {
        CloudBackend::Leaderboard page;
        ASSERT_TRUE(store().GetLeaderboard("score", start, 9, 2, page, error)) << error;
        ASSERT_EQ(page.entries.size(), static_cast<size_t>(std::max(0, std::min(9, 60 - start)))) << start;
        for (size_t i = 0; i < page.entries.size(); ++i) {
            EXPECT_EQ(page.entries[i].position, start + static_cast<int>(i));
            EXPECT_EQ(page.entries[i].playerId, order[start + i].second) << "start " << start << " row " << i;
        }
    }
    for (int at : {0, 1, 30, 58, 59}) {
        CloudBackend::Leaderboard around;
        ASSERT_TRUE(store().GetLeaderboardAround("score", order[at].second, 3, 2, around, error)) << error;
        // The window of three rows on each side is cut at the ends of the board and not shifted:
        // position 30 gives 7 rows, position 1 gives rows 0 to 4, and position 58 gives rows 55 to
        // 59.
        const int first = std::max(0, at - 3), last = std::min(59, at + 3);
        ASSERT_EQ(around.entries.size(), static_cast<size_t>(last - first + 1)) << at;
        for (int i = first; i <= last; ++i) {
            EXPECT_EQ(around.entries[i - first].playerId, order[i].second) << at;
            EXPECT_EQ(around.entries[i - first].position, i);
            EXPECT_EQ(around.entries[i - first].value, -order[i].first);
        }
    }
    CloudBackend::Leaderboard nobody;
    // A player without a place on the board is answered with success and no rows, so callers must
    // check for an empty result.
    ASSERT_TRUE(store().GetLeaderboardAround("score", "NOSUCHPLAYER", 3, 2, nobody, error)) << error;
    EXPECT_TRUE(nobody.entries.empty());
}

TEST_P(StoreTest, BoardsShowProfilesAndEventsComeBackInOrder) {
    std::string error;
    const std::string p = NewPlayer(store(), "phone");
    ASSERT_TRUE(store().UpdatePlayerProfile(p, "Ana", "https://pictures/ana.png", error)) << error;
    ASSERT_TRUE(store().UpdateStatistics(p, {{"TotalHighScore", 900}, {"StarHighScores", 12}}, 1, error))
        << error;
    CloudBackend::Leaderboard board;
    ASSERT_TRUE(store().GetLeaderboard("TotalHighScore", 0, 10, 1, board, error)) << error;
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_EQ(board.entries[0].displayName, "Ana");
    EXPECT_EQ(board.entries[0].avatarUrl, "https://pictures/ana.png");
    // A row of one board also carries the player's other statistics, here the stars beside the
    // total score.
    EXPECT_EQ(board.entries[0].statistics.at("StarHighScores"), 12);
    ASSERT_TRUE(store().WritePlayerEvent(p, "run_end", R"({"score":900})", 5, error)) << error;
    ASSERT_TRUE(store().WritePlayerEvent(p, "login", "", 6, error)) << error;
    std::vector<Platform::CloudStore::StoredEvent> events;
    // The call names no player. The two events are written in the order of their times, 5 and 6,
    // and the one with an empty body must come back as an event too.
    ASSERT_TRUE(store().ReadPlayerEvents(events, error)) << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "run_end");
    EXPECT_EQ(events[0].body, R"({"score":900})");
    EXPECT_EQ(events[1].body, "");
}

// Two stores over one database (two service processes) writing at once: every optimistic write of one
// key lands on its own version, and the statistics of both are counted in one ranking.
TEST_P(StoreTest, TwoStoresOverOneDatabaseKeepOneOrderOfWrites) {
    std::string error;
    auto other = OpenAgain();
    ASSERT_TRUE(other);
    const std::string p = NewPlayer(store(), "phone");
    std::atomic<int> written{0};
    // Runs on two threads at once, so each pass keeps its own error text and maps, and the shared
    // counter is atomic.
    auto writer = [&](Platform::CloudStore& s, int base) {
        for (int i = 0; i < 25; ++i) {
            std::string why;
            CloudBackend::UserData data;
            // A failed read skips the rest of the pass, including its new player, so the count of
            // 50 checked below also requires that no read failed.
            if (!s.ReadUserData(p, {"counter"}, data, why)) continue;
            // Version 0 matches only while the key does not exist, so when both threads start from
            // 0 just one of them can create it.
            const int64_t at = data.count("counter") ? data["counter"].version : 0;
            std::map<std::string, int64_t> versions;
            // If the other thread wrote after the read above, the version no longer matches and
            // the write is refused. It is not tried again, so the number of successes varies from
            // run to run.
            if (s.UpdateUserData(p, {{"counter", {std::to_string(base + i), at}}}, versions, why)) ++written;
            // The bases keep the devices apart: 0 to 24 from one thread and 1000 to 1024 from the
            // other, which makes 50 different players.
            const std::string q = NewPlayer(s, "device-" + std::to_string(base + i));
            s.UpdateStatistics(q, {{"shared", base + i}}, 1, why);
        }
    };
    std::thread a(writer, std::ref(store()), 0), b(writer, std::ref(*other), 1000);
    a.join();
    b.join();
    CloudBackend::UserData data;
    ASSERT_TRUE(store().ReadUserData(p, {"counter"}, data, error)) << error;
    // Each accepted write raises the version by one from 0, so the two numbers agree only if no
    // write replaced another unseen.
    EXPECT_EQ(data["counter"].version, written.load());
    CloudBackend::Leaderboard fromOne, fromOther;
    ASSERT_TRUE(store().GetLeaderboard("shared", 0, 100, 2, fromOne, error)) << error;
    ASSERT_TRUE(other->GetLeaderboard("shared", 0, 100, 2, fromOther, error)) << error;
    ASSERT_EQ(fromOne.entries.size(), 50u);
    for (size_t i = 0; i < 50; ++i) EXPECT_EQ(fromOne.entries[i].playerId, fromOther.entries[i].playerId);
    // The highest value comes from the second thread's last pass: 1000 + 24.
    EXPECT_EQ(fromOne.entries[0].value, 1024);
}

// Runs each StoreTest case once per kind of store, with KindName supplying the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         KindName);

}  // namespace
}  // namespace MuvraTest
