// Leaderboard reads of the cloud stores on large boards: the top 100, a page from the middle and the
// rows round a player (ten above, ten below, each with its profile), on the embedded SQLite store at
// 100,000 entries and on SQLite and PostgreSQL at 1,000,000. The middle page is read by the store
// (bucket counts, then keys) and, for comparison, by the OFFSET scan the store used to run.
// PostgreSQL is a server of the benchmark's own (initdb into a temporary folder, as for the tests).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backends/cloud-server/PostgresCloudStore.h"
#include "backends/local/RankBuckets.h"
#include "backends/local/SqliteCloudStore.h"
#include "support/TempDirectory.h"
#include "support/TempPostgres.h"

namespace {

using Platform::CloudBackend;

// Both the seeding and the reads use this name, so they meet on the same rows. It is a literal,
// which lets SQLite bind it as SQLITE_STATIC, without a copy.
constexpr const char* kBoard = "TotalHighScore";

// The product wraps modulo 2^32, so consecutive players get ids far apart in key order instead of
// ascending ones. For i = 1 the text is 000000009E3779B1 and the id 000000009E3779B11: the index
// at the end keeps ids distinct. The buffer holds the 16 digits and the terminator.
std::string PlayerId(int i) {
    char text[17];
    std::snprintf(text, sizeof text, "%016X", static_cast<unsigned>(i * 2654435761u));
    return text + std::to_string(i);
}
// A spread of scores like a real board's: many low, few high, ties.
int64_t Score(std::mt19937_64& random) {
    // The mean is 200,000, and half the scores fall below about 139,000. The cast drops the
    // fraction, which is what lets two players tie.
    std::exponential_distribution<double> d(1.0 / 200000);
    return static_cast<int64_t>(d(random));
}

// One seeded board with what it runs on: dir and file are filled for SQLite, server for
// PostgreSQL. A set store doubles as the mark that the board is ready.
struct Board {
    std::unique_ptr<Platform::CloudStore> store;
    std::vector<std::string> players;  // by insertion, a middle one is anywhere in the ranking
    std::unique_ptr<MuvraTest::TempDirectory> dir;
    std::unique_ptr<MuvraTest::TempPostgres> server;
    std::string file;
};

// Fills an SQLite store's file directly (one transaction), then opens it as the store.
Board& SqliteBoard(int entries) {
    // Kept for the whole process, one board per size, so the benchmarks share it and the library's
    // repeated calls of a benchmark function do not seed again. References into a std::map stay
    // valid when another size is added.
    static std::map<int, Board> boards;
    auto& b = boards[entries];
    if (b.store) return b;
    b.dir = std::make_unique<MuvraTest::TempDirectory>();
    b.file = (b.dir->path() / "cloud.sqlite").string();
    {
        // The store comes first because the inserts prepared below need its tables. The block ends
        // its life before the plain connection starts writing to the same file.
        std::string error;
        Platform::SqliteCloudStore::Options o;
        o.fullSync = false;
        auto made = Platform::SqliteCloudStore::OpenFile(b.file, o, &error);  // the schema
        std::string e;
        made->DefineStatistic(kBoard, CloudBackend::Aggregation::Best, 0, 0, e);
    }
    sqlite3* db = nullptr;
    sqlite3_open(b.file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stat = nullptr, *profile = nullptr, *count = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO statistics(player_id, name, season, value) VALUES(?1, ?2, 0, ?3)", -1,
                       &stat, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO player_profiles(player_id, display_name, avatar_url) VALUES(?1, ?2, '')",
                       -1, &profile, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO board_counts(name, season, bucket, n) VALUES(?1, 0, ?2, ?3)", -1,
                       &count, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    // PostgresBoard uses the same seed and draws in the same order, so boards of equal size hold
    // the same players and scores on both stores.
    std::mt19937_64 random(42);
    std::map<int64_t, int64_t> buckets;
    for (int i = 0; i < entries; ++i) {
        const std::string id = PlayerId(i);
        const int64_t v = Score(random);
        // The rows go in behind the store's back, so their bucket counts are tallied here and
        // written after the loop. They must agree with the statistics rows: three scores in one
        // bucket make one row with n = 3.
        ++buckets[Platform::RankBuckets::Of(v)];
        // SQLITE_TRANSIENT makes SQLite copy the text, as id lives for one pass of the loop only.
        sqlite3_bind_text(stat, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stat, 2, kBoard, -1, SQLITE_STATIC);
        sqlite3_bind_int64(stat, 3, v);
        sqlite3_step(stat);
        sqlite3_reset(stat);
        const std::string name = "Player " + std::to_string(i);
        sqlite3_bind_text(profile, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(profile, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(profile);
        sqlite3_reset(profile);
        b.players.push_back(id);
    }
    for (auto [bucket, n] : buckets) {
        sqlite3_bind_text(count, 1, kBoard, -1, SQLITE_STATIC);
        sqlite3_bind_int64(count, 2, bucket);
        sqlite3_bind_int64(count, 3, n);
        sqlite3_step(count);
        sqlite3_reset(count);
    }
    // Statements are finalized before the close, since sqlite3_close refuses a connection that
    // still has some.
    sqlite3_finalize(stat);
    sqlite3_finalize(profile);
    sqlite3_finalize(count);
    // ANALYZE gathers the statistics the query planner chooses indexes by, after the rows are in.
    sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    Platform::SqliteCloudStore::Options o;
    b.store = Platform::SqliteCloudStore::OpenFile(b.file, o);
    return b;
}

// Runs one COPY ... FROM STDIN: the command puts the connection into copy mode, then the rows go
// over in one piece and the end is marked. Rows are text, with tabs between columns and a newline
// after each row; their total size must fit an int.
void Copy(PGconn* conn, const char* sql, const std::string& rows) {
    PQclear(PQexec(conn, sql));
    PQputCopyData(conn, rows.data(), static_cast<int>(rows.size()));
    PQputCopyEnd(conn, nullptr);
    PQclear(PQgetResult(conn));
}

Board& PostgresBoard(int entries) {
    static std::map<int, Board> boards;
    auto& b = boards[entries];
    if (b.store) return b;
    b.server = std::make_unique<MuvraTest::TempPostgres>();
    const std::string conninfo = b.server->NewDatabase();
    std::string error;
    b.store = Platform::PostgresCloudStore::Open(conninfo, 2, &error);
    if (!b.store) {
        std::fprintf(stderr, "no PostgreSQL: %s %s\n", b.server->error().c_str(), error.c_str());
        // Ends the whole program, so no later benchmark runs either.
        std::exit(1);
    }
    b.store->DefineStatistic(kBoard, CloudBackend::Aggregation::Best, 0, 0, error);
    PGconn* conn = PQconnectdb(conninfo.c_str());
    std::mt19937_64 random(42);
    std::map<int64_t, int64_t> buckets;
    std::string stats, profiles, counts;
    for (int i = 0; i < entries; ++i) {
        const std::string id = PlayerId(i);
        const int64_t v = Score(random);
        ++buckets[Platform::RankBuckets::Of(v)];
        stats += id + "\t" + kBoard + "\t0\t" + std::to_string(v) + "\n";
        // The tab before the newline leaves avatar_url an empty string; in COPY's text format NULL
        // would be \N.
        profiles += id + "\tPlayer " + std::to_string(i) + "\t\n";
        b.players.push_back(id);
    }
    for (auto [bucket, n] : buckets)
        counts += std::string(kBoard) + "\t0\t" + std::to_string(bucket) + "\t" + std::to_string(n) + "\n";
    // Profiles name accounts: the accounts first.
    std::string accounts;
    for (const auto& id : b.players) accounts += id + "\t0\n";
    Copy(conn, "COPY accounts(player_id, created) FROM STDIN", accounts);
    Copy(conn, "COPY statistics(player_id, name, season, value) FROM STDIN", stats);
    Copy(conn, "COPY player_profiles(player_id, display_name, avatar_url) FROM STDIN", profiles);
    Copy(conn, "COPY board_counts(name, season, bucket, n) FROM STDIN", counts);
    // Besides planner statistics this updates the visibility map, which index-only scans rely on
    // after a bulk load.
    PQclear(PQexec(conn, "VACUUM ANALYZE"));
    PQfinish(conn);
    return b;
}

// The first argument picks the store (0 SQLite, otherwise PostgreSQL), the second the number of
// entries. Benchmarks call this ahead of their timed loop, so seeding is not measured.
Board& BoardOf(const benchmark::State& state) {
    const int entries = static_cast<int>(state.range(1));
    return state.range(0) == 0 ? SqliteBoard(entries) : PostgresBoard(entries);
}
const char* StoreName(int64_t kind) {
    return kind == 0 ? "sqlite" : "postgres";
}

void BM_Top100(benchmark::State& state) {
    auto& b = BoardOf(state);
    std::string error;
    for (auto _ : state) {
        CloudBackend::Leaderboard board;
        if (!b.store->GetLeaderboard(kBoard, 0, 100, 1, board, error) || board.entries.size() != 100)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(board);
    }
    state.SetLabel(StoreName(state.range(0)));
}

// A new player is drawn for each read, so the figure is not that of one cached spot. The fixed
// seed repeats the same sequence. Only an empty answer counts as failure, because a player near
// either end has fewer than ten neighbours on one side.
void BM_Neighbourhood(benchmark::State& state) {
    auto& b = BoardOf(state);
    std::string error;
    std::mt19937 random(1);
    for (auto _ : state) {
        const auto& player = b.players[random() % b.players.size()];
        CloudBackend::Leaderboard board;
        if (!b.store->GetLeaderboardAround(kBoard, player, 10, 1, board, error) || board.entries.empty())
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(board);
    }
    state.SetLabel(StoreName(state.range(0)));
}

void BM_MiddlePage(benchmark::State& state) {
    auto& b = BoardOf(state);
    std::string error;
    // With 1,000,000 players the page starts 500,000 rows down.
    const int start = static_cast<int>(b.players.size() / 2);
    for (auto _ : state) {
        CloudBackend::Leaderboard board;
        if (!b.store->GetLeaderboard(kBoard, start, 20, 1, board, error) || board.entries.size() != 20)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(board);
    }
    state.SetLabel(StoreName(state.range(0)));
}

// The page the store read before: every row up to the start scanned by OFFSET (SQLite only).
void BM_MiddlePageByOffset(benchmark::State& state) {
    // The first argument is not read here. The query goes through a connection of its own to the
    // seeded file, and fetches ids and values without profiles.
    auto& b = SqliteBoard(static_cast<int>(state.range(1)));
    sqlite3* db = nullptr;
    sqlite3_open(b.file.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT player_id, value FROM statistics WHERE name = ?1 AND season = 0 "
                       "ORDER BY value DESC, player_id LIMIT 20 OFFSET ?2",
                       -1, &s, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, kBoard, -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, static_cast<int64_t>(b.players.size() / 2));
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) ++rows;
        // A statement must be reset before it can be bound again in the next pass.
        sqlite3_reset(s);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    state.SetLabel("sqlite, OFFSET");
}

// Starts without an arrow because the uses below supply it. Each pair is store and entries, as
// BoardOf reads them.
#define BOARDS \
    Args({0, 100000})->Args({0, 1000000})->Args({1, 1000000})->Unit(benchmark::kMillisecond)->MinTime(1.0)
BENCHMARK(BM_Top100)->BOARDS;
BENCHMARK(BM_Neighbourhood)->BOARDS;
BENCHMARK(BM_MiddlePage)->BOARDS;
BENCHMARK(BM_MiddlePageByOffset)->Args({0, 100000})->Args({0, 1000000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
