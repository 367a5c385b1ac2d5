// The embedded store's boards beyond the first page: a database of the earlier version (no counts) is
// moved on when opened and ranks as a fresh one does, and the embedded backend answers the rows round
// a player in a later frame like its other calls.
#include <sqlite3.h>

#include "backends/headless/HeadlessHost.h"
#include "backends/local/LocalCloudBackend.h"
#include "cloud/StoreFixture.h"

namespace MuvraTest {
namespace {

using Platform::CloudBackend;

TEST(EmbeddedBoard, ADatabaseOfTheEarlierVersionGetsItsCountsAndRanksAsBefore) {
    TempDirectory dir;
    const auto file = dir.path() / "cloud.sqlite";
    {
        // The tables as version 1 made them, with a board of five players (two tied).
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const char* old = R"sql(
CREATE TABLE accounts(player_id TEXT PRIMARY KEY, created REAL NOT NULL);
CREATE TABLE statistic_defs(name TEXT PRIMARY KEY, aggregation INTEGER NOT NULL,
    reset_seconds REAL NOT NULL, season INTEGER NOT NULL, season_start REAL NOT NULL);
CREATE TABLE statistics(player_id TEXT NOT NULL, name TEXT NOT NULL, season INTEGER NOT NULL,
    value INTEGER NOT NULL, PRIMARY KEY(player_id, name, season));
CREATE INDEX statistics_board ON statistics(name, season, value DESC);
INSERT INTO accounts VALUES('A', 0), ('B', 0), ('C', 0), ('D', 0), ('E', 0);
INSERT INTO statistic_defs VALUES('TotalHighScore', 0, 0, 0, 0);
INSERT INTO statistics VALUES('A', 'TotalHighScore', 0, 700), ('B', 'TotalHighScore', 0, 90000),
    ('C', 'TotalHighScore', 0, 700), ('D', 'TotalHighScore', 0, 5), ('E', 'TotalHighScore', 0, 1234567);
PRAGMA user_version = 1;
)sql";
        ASSERT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    std::string error;
    auto store = Platform::SqliteCloudStore::OpenFile(file, {}, &error);
    ASSERT_TRUE(store) << error;
    CloudBackend::Leaderboard page, around;
    ASSERT_TRUE(store->GetLeaderboard("TotalHighScore", 2, 3, 1, page, error)) << error;
    ASSERT_EQ(page.entries.size(), 3u);
    EXPECT_EQ(page.entries[0].playerId, "A");  // 700, tied with C, first by id
    EXPECT_EQ(page.entries[1].playerId, "C");
    EXPECT_EQ(page.entries[2].playerId, "D");
    ASSERT_TRUE(store->GetLeaderboardAround("TotalHighScore", "C", 1, 1, around, error)) << error;
    ASSERT_EQ(around.entries.size(), 3u);
    EXPECT_EQ(around.entries[1].position, 3);
    EXPECT_EQ(around.entries[0].playerId, "A");
    EXPECT_EQ(around.entries[2].playerId, "D");
    // A new value after the move is counted too: D climbs to the top.
    ASSERT_TRUE(store->UpdateStatistics("D", {{"TotalHighScore", 2000000}}, 1, error)) << error;
    ASSERT_TRUE(store->GetLeaderboardAround("TotalHighScore", "E", 0, 1, around, error)) << error;
    ASSERT_EQ(around.entries.size(), 1u);
    EXPECT_EQ(around.entries[0].position, 1);
}

TEST(EmbeddedBoard, TheBackendAnswersTheRowsRoundAPlayerInALaterFrame) {
    TempDirectory dir;
    Platform::HeadlessHost host;
    Platform::LocalCloudBackend backend(host.world(), dir.path());
    ASSERT_TRUE(backend.ok());
    std::string error;
    std::vector<std::string> players;
    for (int i = 0; i < 4; ++i) {
        CloudBackend::LoginResult login;
        ASSERT_TRUE(backend.store()->LoginWithDevice("d" + std::to_string(i), true, login, error)) << error;
        ASSERT_TRUE(
            backend.store()->UpdateStatistics(login.playerId, {{"TotalHighScore", 10 * i}}, 1, error));
        players.push_back(login.playerId);
    }
    CloudBackend::Leaderboard board;
    bool answered = false;
    backend.GetLeaderboardAround(
        "TotalHighScore", players[1], 1,
        [&](const CloudBackend::Leaderboard& b) {
            board = b;
            answered = true;
        },
        [&](const std::string& e) { error = e; });
    EXPECT_FALSE(answered);
    host.Step();
    ASSERT_TRUE(answered) << error;
    ASSERT_EQ(board.entries.size(), 3u);
    EXPECT_EQ(board.entries[0].playerId, players[2]);
    EXPECT_EQ(board.entries[1].position, 2);
    EXPECT_EQ(board.entries[2].playerId, players[0]);
}

}  // namespace
}  // namespace MuvraTest
