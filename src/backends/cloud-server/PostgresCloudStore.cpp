/*
 * Keeps players, logins, saved data, statistics boards and events in PostgreSQL through a fixed
 * pool of libpq connections. Reads and writes go through Transaction, which borrows a connection,
 * runs the method's body between BEGIN and COMMIT, and runs it again from the start when it
 * crossed another transaction. Bodies talk to the database through Session, which reports failures
 * and whether they are worth a new try, and read answers through Rows. Open has to succeed first:
 * it fills the pool and brings the schema up to date. A posted statistic changes both its own row
 * and the counts per bucket, which the board reads use to find positions.
 */
#include "backends/cloud-server/PostgresCloudStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <thread>

#include "backends/local/RankBuckets.h"

namespace Platform {

namespace {

// The schema this code reads and writes. A new version needs a further entry in kMigrations and
// this number raised with it; entry v takes a database from version v to v + 1.
constexpr int kSchemaVersion = 1;
constexpr int kAttempts = 12;  // serialization failures tried again before the call fails

// Each version's statements, run once in order by the store that finds the database behind them.
const char* kMigrations[] = {
    R"sql(
CREATE TABLE accounts(player_id TEXT PRIMARY KEY, created DOUBLE PRECISION NOT NULL);
CREATE TABLE device_logins(device_id TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES accounts);
CREATE TABLE social_logins(provider TEXT NOT NULL, social_id TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES accounts, PRIMARY KEY(provider, social_id));
CREATE TABLE user_data(player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
    version BIGINT NOT NULL, PRIMARY KEY(player_id, key));
CREATE TABLE statistic_defs(name TEXT PRIMARY KEY, aggregation INTEGER NOT NULL,
    reset_seconds DOUBLE PRECISION NOT NULL, season INTEGER NOT NULL, season_start DOUBLE PRECISION NOT NULL);
CREATE TABLE statistics(player_id TEXT NOT NULL, name TEXT NOT NULL, season INTEGER NOT NULL,
    value BIGINT NOT NULL, PRIMARY KEY(player_id, name, season));
CREATE INDEX statistics_rank ON statistics(name, season, value DESC, player_id);
CREATE TABLE board_counts(name TEXT NOT NULL, season INTEGER NOT NULL, bucket BIGINT NOT NULL,
    n BIGINT NOT NULL, PRIMARY KEY(name, season, bucket));
CREATE TABLE player_profiles(player_id TEXT PRIMARY KEY REFERENCES accounts,
    display_name TEXT NOT NULL, avatar_url TEXT NOT NULL);
CREATE TABLE player_events(id BIGSERIAL PRIMARY KEY, player_id TEXT NOT NULL, name TEXT NOT NULL,
    body TEXT, time DOUBLE PRECISION NOT NULL);
)sql",
};
// Open indexes kMigrations by every version below kSchemaVersion, so a count that differs would
// read past the array or leave statements out.
static_assert(std::size(kMigrations) == kSchemaVersion);

// Gives 64 random bits as 16 upper-case hex digits, padded with zeros: 255 becomes
// "00000000000000FF". Nothing here makes the id unique; NewPlayer finds that out by inserting it.
std::string RandomPlayerId() {
    // One generator per thread, seeded once from two draws of the random device, so threads share
    // no state and need no lock.
    thread_local std::mt19937_64 random([] {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }());
    // 16 digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(random()));
    return text;
}

// Parameters are bound as text, so numbers pass through here. With the overload for double, a
// plain int would be ambiguous, which is why callers write int64_t{season}.
std::string Number(int64_t v) {
    return std::to_string(v);
}
std::string Number(double v) {
    char text[40];
    // 17 significant digits bring a double back exactly, so a season's start read again compares
    // as the value that was stored.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Joins a posted value to the one stored for the season: Last takes the new one, Sum adds, and
// anything else keeps the larger. It is for players who already have a value; a first post is
// stored as it is.
int64_t Aggregate(int32_t aggregation, int64_t before, int64_t posted) {
    if (aggregation == static_cast<int32_t>(CloudBackend::Aggregation::Last)) return posted;
    if (aggregation == static_cast<int32_t>(CloudBackend::Aggregation::Sum)) {
        int64_t sum = 0;
        if (!__builtin_add_overflow(before, posted, &sum)) return sum;
        // A sum can overflow only when both numbers have the same sign, so the sign of the posted
        // one tells which end to stop at: the largest value less 1, plus 5, stays at the largest
        // value.
        return posted > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return std::max(before, posted);
}

}  // namespace

// The answer of one statement: rows of text values.
class Rows {
public:
    // Takes ownership of the result and clears it in the destructor. A null result is allowed and
    // counts as no rows, so a method can declare an empty Rows and let Session::Run fill it.
    explicit Rows(PGresult* result) : result_(result) {}
    ~Rows() { PQclear(result_); }
    Rows(Rows&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    Rows& operator=(Rows&& other) noexcept {
        // Swapping hands the old result to the temporary on the right, whose destructor clears it.
        // This lets one Rows be filled again and again in a loop.
        std::swap(result_, other.result_);
        return *this;
    }
    Rows(const Rows&) = delete;
    int size() const { return result_ ? PQntuples(result_) : 0; }
    // The cell readers need a held result and a row below size(); they check neither. A NULL reads
    // as an empty string here, so IsNull is the way to tell the two apart.
    std::string Text(int row, int col) const { return PQgetvalue(result_, row, col); }
    int64_t Int(int row, int col) const { return std::strtoll(PQgetvalue(result_, row, col), nullptr, 10); }
    double Real(int row, int col) const { return std::strtod(PQgetvalue(result_, row, col), nullptr); }
    bool IsNull(int row, int col) const { return PQgetisnull(result_, row, col) != 0; }
    // The rows an INSERT, UPDATE or DELETE touched. An INSERT skipped by ON CONFLICT DO NOTHING
    // succeeds with 0 here, which is how callers notice that the row was there already.
    int64_t Changed() const { return std::strtoll(PQcmdTuples(result_), nullptr, 10); }

private:
    PGresult* result_;
};

// One attempt's view of a borrowed connection. It does not close the connection, and Transaction
// makes a new Session for each attempt, so retry starts out false every time.
class PostgresCloudStore::Session {
public:
    explicit Session(pg_conn* conn) : conn_(conn) {}
    // Runs one statement with its parameters bound; false and error (retry set on a serialization
    // failure) when it fails.
    bool Run(const char* sql, const std::vector<std::string>& params, Rows* out, std::string& error) {
        // These pointers refer into params, which outlives the call, so no text is copied. Null
        // types, lengths and formats in the call below mean text parameters whose types the server
        // works out; the last 0 asks for text answers.
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const auto& p : params) values.push_back(p.c_str());
        // Without parameters the text may hold several statements (the schema's migrations).
        PGresult* result = values.empty() ? PQexec(conn_, sql)
                                          : PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr,
                                                         values.data(), nullptr, nullptr, 0);
        const auto status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            if (out)
                *out = Rows(result);
            else
                PQclear(result);
            return true;
        }
        // The state belongs to the result, so it is copied into a string before PQclear. It is
        // null when the failure did not come from the server, such as a lost connection; the code
        // is then empty and the call is not tried again.
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const std::string code = state ? state : "";
        // Serialization failure, deadlock, and a unique key another transaction took first.
        retry = code == "40001" || code == "40P01" || code == "23505";
        error = std::string("InternalServerError: ") + PQerrorMessage(conn_);
        while (!error.empty() && error.back() == '\n') error.pop_back();
        PQclear(result);
        return false;
    }
    bool Run(const char* sql, const std::vector<std::string>& params, std::string& error) {
        return Run(sql, params, nullptr, error);
    }
    pg_conn* conn() { return conn_; }
    // Set by the last statement that failed, or by Again; Transaction reads it after a body gave
    // up. A refusal such as AccountNotFound leaves it false, so it goes back to the caller at
    // once.
    bool retry = false;

private:
    pg_conn* conn_;
};

namespace {
using Session = PostgresCloudStore::Session;

// False both for an unknown player and for a failed statement; error tells which. Callers return
// false straight away in either case, which rolls their transaction back.
bool PlayerExists(Session& db, const std::string& playerId, std::string& error) {
    Rows rows(nullptr);
    if (!db.Run("SELECT 1 FROM accounts WHERE player_id = $1", {playerId}, &rows, error)) return false;
    if (rows.size() == 1) return true;
    error = "AccountNotFound: no player " + playerId;
    return false;
}

// Makes an account with a fresh id inside the caller's transaction. If the login row that follows
// cannot be written, the account is rolled back with it, so no player is left without a way in.
bool NewPlayer(Session& db, double now, std::string& playerId, std::string& error) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        playerId = RandomPlayerId();
        Rows rows(nullptr);
        // ON CONFLICT DO NOTHING matters here: a unique key error would abort the whole
        // transaction, while a skipped insert changes 0 rows and lets the loop try another id.
        if (!db.Run("INSERT INTO accounts(player_id, created) VALUES($1, $2) ON CONFLICT DO NOTHING",
                    {playerId, Number(now)}, &rows, error))
            return false;
        if (rows.Changed() == 1) return true;
    }
    error = "InternalServerError: could not make a new player id";
    return false;
}

// Seconds since the epoch, for the logins, whose callers pass no time. The methods that take a now
// use that instead.
double WallNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The statistic's current season (moved on when its schedule says so); false when it is unknown.
bool CurrentSeason(Session& db, const std::string& name, double now, int32_t& season, int32_t& aggregation,
                   double* nextReset, std::string& error) {
    // Reads the definition, then works out how many whole seasons have gone by since season_start.
    // Board reads come through here too, so a read can write the new season.
    Rows rows(nullptr);
    if (!db.Run("SELECT aggregation, reset_seconds, season, season_start FROM statistic_defs WHERE name = $1",
                {name}, &rows, error))
        return false;
    if (rows.size() == 0) {
        error = "StatisticNotFound: " + name;
        return false;
    }
    aggregation = static_cast<int32_t>(rows.Int(0, 0));
    const double reset = rows.Real(0, 1);
    season = static_cast<int32_t>(rows.Int(0, 2));
    double start = rows.Real(0, 3);
    if (reset > 0 && now >= start + reset) {
        // How far the season can still rise before int32_t ends; the cap below keeps the addition
        // from overflowing after a very long gap or with very short seasons.
        const double room = static_cast<double>(std::numeric_limits<int32_t>::max() - season);
        // Whole seasons gone by. With a start of 1000, a length of 100 and now at 1350, passed is
        // 3: the season rises by 3, the start becomes 1300 and the next reset is 1400. Moving by
        // whole lengths, not to now, keeps the schedule's rhythm.
        const double passed = std::min(std::floor((now - start) / reset), room);
        season += static_cast<int32_t>(passed);
        start += passed * reset;
        // Two services moving a season on at once move it to the same one.
        if (!db.Run(
                "UPDATE statistic_defs SET season = $1, season_start = $2 WHERE name = $3 AND season < $1",
                {Number(int64_t{season}), Number(start), name}, error))
            return false;
    }
    // 0 stands for a statistic without a schedule. Callers that don't need the time pass null.
    if (nextReset) *nextReset = reset > 0 ? start + reset : 0;
    return true;
}

// The board's profiles, two statements for all its entries (a round trip each is most of a read).
bool ReadBoardProfiles(Session& db, std::vector<CloudBackend::LeaderboardEntry>& entries,
                       std::string& error) {
    // Fills in names, avatars and statistics for entries that already have their player ids. A
    // player without a profile row keeps the entry's default name and avatar.
    if (entries.empty()) return true;
    // The ids as one text[] value, bound like any parameter.
    std::string ids = "{";
    // The answers come back in no set order, so this leads from a player id to the entries that
    // show it.
    std::map<std::string, std::vector<size_t>> at;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) ids += ',';
        ids += '"';
        for (char c : entries[i].playerId) {
            // Inside a quoted array element a quote or backslash needs a backslash before it. The
            // ids a and b"c become {"a","b\"c"}.
            if (c == '"' || c == '\\') ids += '\\';
            ids += c;
        }
        ids += '"';
        at[entries[i].playerId].push_back(i);
    }
    ids += '}';
    Rows profile(nullptr), stats(nullptr);
    if (!db.Run("SELECT player_id, display_name, avatar_url FROM player_profiles WHERE player_id = "
                "ANY($1::text[])",
                {ids}, &profile, error) ||
        !db.Run("SELECT s.player_id, s.name, s.value FROM statistics s JOIN statistic_defs d "
                "ON s.name = d.name AND s.season = d.season WHERE s.player_id = ANY($1::text[])",
                {ids}, &stats, error))
        return false;
    for (int r = 0; r < profile.size(); ++r)
        for (size_t i : at[profile.Text(r, 0)]) {
            entries[i].displayName = profile.Text(r, 1);
            entries[i].avatarUrl = profile.Text(r, 2);
        }
    // The join on the definition's season leaves out values of past seasons. Each entry gets the
    // player's values in all statistics, not just the one the board ranks.
    for (int r = 0; r < stats.size(); ++r)
        for (size_t i : at[stats.Text(r, 0)]) entries[i].statistics[stats.Text(r, 1)] = stats.Int(r, 2);
    return true;
}

// Appends to out without clearing it, which GetLeaderboardAround uses to fill one list from two
// statements. The SQL must give the player id in the first column and the value in the second.
bool ReadRows(Session& db, const char* sql, const std::vector<std::string>& params,
              std::vector<CloudBackend::LeaderboardEntry>& out, std::string& error) {
    Rows rows(nullptr);
    if (!db.Run(sql, params, &rows, error)) return false;
    for (int i = 0; i < rows.size(); ++i) {
        CloudBackend::LeaderboardEntry entry;
        entry.playerId = rows.Text(i, 0);
        entry.value = rows.Int(i, 1);
        out.push_back(std::move(entry));
    }
    return true;
}

// The transaction crossed another that wrote the same new row first: it is run again from the start.
bool Again(Session& db, std::string& error) {
    // The skipped insert was no error to Run, so retry has to be set by hand. The message reaches
    // the caller only when the last attempt ends here too.
    db.retry = true;
    error = "InternalServerError: a write crossed another one too many times";
    return false;
}

// Adds delta to a bucket's count, making the row if it is missing. For each name and season, n
// must equal the number of statistics rows whose value falls in the bucket, so call this in the
// transaction that changes those rows. A bucket that empties stays with n = 0.
bool AddToBucket(Session& db, const std::string& name, int32_t season, int64_t bucket, int64_t delta,
                 std::string& error) {
    return db.Run(
        "INSERT INTO board_counts(name, season, bucket, n) VALUES($1, $2, $3, $4) "
        "ON CONFLICT(name, season, bucket) DO UPDATE SET n = board_counts.n + excluded.n",
        {name, Number(int64_t{season}), Number(bucket), Number(delta)}, error);
}

}  // namespace

// Gives a ready store, or null with the reason in error when a connection fails or the schema
// cannot be used. Connections opened before the failure are closed by the store's destructor.
std::unique_ptr<PostgresCloudStore> PostgresCloudStore::Open(const std::string& conninfo, int connections,
                                                             std::string* error) {
    std::unique_ptr<PostgresCloudStore> store(new PostgresCloudStore());
    // At least one connection is made, since Transaction would wait forever on an empty pool. The
    // lists need no lock yet, as no other thread knows the store.
    for (int i = 0; i < std::max(connections, 1); ++i) {
        PGconn* conn = PQconnectdb(conninfo.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            if (error) *error = std::string("cannot reach the database: ") + PQerrorMessage(conn);
            // This connection is not in all_ yet, so the destructor would miss it. Its message is
            // copied above, before the connection goes.
            PQfinish(conn);
            return nullptr;
        }
        // A COMMIT that failed ends the transaction, and the ROLLBACK after it only warns: not for the log.
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        store->all_.push_back(conn);
        store->idle_.push_back(conn);
    }
    // The schema: one service moves it on at a time (an advisory lock held by the transaction).
    std::string why;
    // Lives outside the body so that the check for a newer schema can be made after the
    // transaction; each attempt reads it again.
    int64_t found = 0;
    bool ok = store->Transaction(why, [&](Session& db) {
        // The lock must come before the version is read: a second service starting at the same
        // time waits here, then finds the version the first one stored and runs no migration. It
        // is released when the transaction ends.
        if (!db.Run("SELECT pg_advisory_xact_lock(7345120)", {}, why) ||
            !db.Run("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)", {}, why))
            return false;
        Rows rows(nullptr);
        if (!db.Run("SELECT version FROM schema_version", {}, &rows, why)) return false;
        // No row means a new database, version 0, so the migrations run from the first.
        found = rows.size() > 0 ? rows.Int(0, 0) : 0;
        // A newer schema is left untouched; the transaction ends normally and Open refuses the
        // database below.
        if (found > kSchemaVersion) return true;
        for (int64_t v = found; v < kSchemaVersion; ++v)
            if (!db.Run(kMigrations[v], {}, why)) return false;
        if (found == kSchemaVersion) return true;
        // The table holds a single row, replaced in the same transaction as the migrations, so a
        // failure leaves the old schema with its old version.
        return db.Run("DELETE FROM schema_version", {}, why) &&
               db.Run("INSERT INTO schema_version(version) VALUES($1)", {Number(int64_t{kSchemaVersion})},
                      why);
    });
    if (!ok) {
        if (error) *error = why;
        return nullptr;
    }
    if (found > kSchemaVersion) {
        if (error)
            *error =
                "the database's schema (version " + std::to_string(found) + ") is newer than this service";
        return nullptr;
    }
    return store;
}

// Closes the connections whether or not they are idle, so no call may still be running.
PostgresCloudStore::~PostgresCloudStore() {
    for (auto* conn : all_) PQfinish(conn);
}

// Lends body a connection for one transaction and returns true once it is committed. The body may
// run up to kAttempts times, so it must reset its outputs and do nothing outside the database that
// can't be repeated. It must not call Transaction itself: with the pool used up, it would wait for
// the connection it holds. After a true answer error may still hold an earlier attempt's message.
bool PostgresCloudStore::Transaction(std::string& error, const std::function<bool(Session&)>& body,
                                     Isolation isolation) {
    PGconn* conn = nullptr;
    {
        std::unique_lock lock(mutex_);
        // With all connections lent out, a caller waits here until another one finishes. The lock
        // is dropped before any database work, so it covers only the lists.
        freed_.wait(lock, [&] { return !idle_.empty(); });
        conn = idle_.back();
        idle_.pop_back();
    }
    bool ok = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Mends a connection that broke in an earlier call or attempt. If the server is still
        // away, BEGIN fails below and the caller gets that error.
        if (PQstatus(conn) != CONNECTION_OK) PQreset(conn);
        Session db(conn);
        std::string ignored;
        // Snapshot gives all statements of the body the same view of the data, so counts and rows
        // read separately fit together. Otherwise the database's default level applies.
        if (!db.Run(isolation == Isolation::Snapshot ? "BEGIN ISOLATION LEVEL REPEATABLE READ" : "BEGIN", {},
                    error))
            break;
        // A body must return false after a failed statement. PostgreSQL answers the COMMIT of an
        // aborted transaction by rolling back without an error, which would look like success
        // here.
        ok = body(db);
        if (ok && db.Run("COMMIT", {}, error)) break;
        ok = false;
        // Its error goes to a string of its own, so the caller still sees why the body or the
        // COMMIT failed.
        db.Run("ROLLBACK", {}, ignored);
        if (!db.retry) break;
        // Crossed another service's transaction: a short, growing, random pause and again.
        thread_local std::mt19937 jitter(std::random_device{}());
        // The first pause is 200 to 699 microseconds, the second 400 to 899. The random part keeps
        // two transactions that crossed from meeting again in step.
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (attempt + 1) + jitter() % 500));
    }
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(conn);
    }
    freed_.notify_one();
    return ok;
}

// Finds the device's player or, with create, makes the account and its login row in one
// transaction. out counts only when the answer is true, since a failed attempt may leave the id of
// an account that was rolled back.
bool PostgresCloudStore::LoginWithDevice(const std::string& deviceId, bool create,
                                         CloudBackend::LoginResult& out, std::string& error) {
    if (deviceId.empty()) {
        error = "InvalidParams: the device id is empty";
        return false;
    }
    return Transaction(error, [&](Session& db) {
        Rows rows(nullptr);
        if (!db.Run("SELECT player_id FROM device_logins WHERE device_id = $1", {deviceId}, &rows, error))
            return false;
        if (rows.size() == 1) {
            // Sets both fields, which matters on a second run: an attempt that lost the race for
            // this device had already set newlyCreated to true.
            out = {rows.Text(0, 0), false};
            return true;
        }
        if (!create) {
            error = "AccountNotFound: no player for this device";
            return false;
        }
        if (!NewPlayer(db, WallNow(), out.playerId, error)) return false;
        out.newlyCreated = true;
        return db.Run("INSERT INTO device_logins(device_id, player_id) VALUES($1, $2)",
                      {deviceId, out.playerId}, error);
    });
}

// Works as LoginWithDevice does, but the key is the pair of provider and id, so the same id at two
// providers leads to two logins.
bool PostgresCloudStore::LoginWithSocial(const std::string& provider, const std::string& socialId,
                                         bool create, CloudBackend::LoginResult& out, std::string& error) {
    return Transaction(error, [&](Session& db) {
        Rows rows(nullptr);
        if (!db.Run("SELECT player_id FROM social_logins WHERE provider = $1 AND social_id = $2",
                    {provider, socialId}, &rows, error))
            return false;
        if (rows.size() == 1) {
            out = {rows.Text(0, 0), false};
            return true;
        }
        if (!create) {
            error = "AccountNotFound: no player for this " + provider + " account";
            return false;
        }
        if (!NewPlayer(db, WallNow(), out.playerId, error)) return false;
        out.newlyCreated = true;
        return db.Run("INSERT INTO social_logins(provider, social_id, player_id) VALUES($1, $2, $3)",
                      {provider, socialId, out.playerId}, error);
    });
}

// Ties a provider's identity to an existing player. An identity already tied to this player
// succeeds without a write; one tied to another player is refused unless force is set.
bool PostgresCloudStore::LinkSocial(const std::string& playerId, const std::string& provider,
                                    const std::string& socialId, bool force, std::string& error) {
    return Transaction(error, [&](Session& db) {
        if (!PlayerExists(db, playerId, error)) return false;
        Rows rows(nullptr);
        if (!db.Run("SELECT player_id FROM social_logins WHERE provider = $1 AND social_id = $2",
                    {provider, socialId}, &rows, error))
            return false;
        if (rows.size() == 1) {
            // Checked before force, so repeating a link that is already in place is harmless.
            if (rows.Text(0, 0) == playerId) return true;
            if (!force) {
                error =
                    "LinkedAccountAlreadyClaimed: this " + provider + " account belongs to another player";
                return false;
            }
        }
        // One identity of a provider per player: a new link replaces the player's old one.
        return db.Run("DELETE FROM social_logins WHERE provider = $1 AND (social_id = $2 OR player_id = $3)",
                      {provider, socialId, playerId}, error) &&
               db.Run("INSERT INTO social_logins(provider, social_id, player_id) VALUES($1, $2, $3)",
                      {provider, socialId, playerId}, error);
    });
}

// Reads the named keys, or all of the player's keys when none are named. A key that isn't stored
// is left out of the answer rather than reported as an error.
bool PostgresCloudStore::ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                      CloudBackend::UserData& out, std::string& error) {
    return Transaction(
        error,
        [&](Session& db) {
            // Cleared inside the body so that a second attempt doesn't add to what the first one
            // read.
            out.clear();
            if (!PlayerExists(db, playerId, error)) return false;
            Rows rows(nullptr);
            if (keys.empty()) {
                if (!db.Run("SELECT key, value, version FROM user_data WHERE player_id = $1", {playerId},
                            &rows, error))
                    return false;
                for (int i = 0; i < rows.size(); ++i)
                    out[rows.Text(i, 0)] = {rows.Text(i, 1), rows.Int(i, 2)};
                return true;
            }
            // One statement per key, yet all from the same moment because of the snapshot: a write
            // that commits in between is not half seen.
            for (const auto& key : keys) {
                if (!db.Run("SELECT value, version FROM user_data WHERE player_id = $1 AND key = $2",
                            {playerId, key}, &rows, error))
                    return false;
                if (rows.size() == 1) out[key] = {rows.Text(0, 0), rows.Int(0, 1)};
            }
            return true;
        },
        Isolation::Snapshot);
}

// Applies all the writes or none: a version conflict on one key rolls back the keys before it.
// Each write raises its key's version by 1, and versions receives the new numbers.
bool PostgresCloudStore::UpdateUserData(const std::string& playerId, const CloudBackend::Writes& writes,
                                        std::map<std::string, int64_t>& versions, std::string& error) {
    bool ok = Transaction(error, [&](Session& db) {
        versions.clear();
        if (!PlayerExists(db, playerId, error)) return false;
        for (const auto& [key, write] : writes) {
            Rows rows(nullptr);
            // FOR UPDATE holds the row until the transaction ends, so the version compared below
            // is still the current one when the new value is written. A missing row can't be held;
            // the insert below deals with that.
            if (!db.Run("SELECT version FROM user_data WHERE player_id = $1 AND key = $2 FOR UPDATE",
                        {playerId, key}, &rows, error))
                return false;
            // A missing key counts as version 0 and its first write stores 1, so an expected
            // version of 0 means the key must not exist yet.
            const int64_t current = rows.size() == 1 ? rows.Int(0, 0) : 0;
            // With the key at version 3, an expected 3 writes version 4 and an expected 2 is
            // refused. Without an expected version the write goes ahead whatever is stored.
            if (write.expectedVersion && *write.expectedVersion != current) {
                error = std::string(CloudBackend::VERSION_CONFLICT) + ": " + key + " is at version " +
                        std::to_string(current);
                return false;
            }
            Rows put(nullptr);
            if (rows.size() == 1
                    ? !db.Run(
                          "UPDATE user_data SET value = $3, version = $4 WHERE player_id = $1 AND key = $2",
                          {playerId, key, write.value, Number(current + 1)}, &put, error)
                    : !db.Run("INSERT INTO user_data(player_id, key, value, version) VALUES($1, $2, $3, $4) "
                              "ON CONFLICT DO NOTHING",
                              {playerId, key, write.value, Number(current + 1)}, &put, error))
                return false;
            // On the new run the other's row is found: a write that expected 0 then ends in a
            // version conflict, and one without an expected version is stored on top.
            if (put.Changed() != 1) return Again(db, error);  // another write made the key first
            versions[key] = current + 1;
        }
        return true;
    });
    // The body may have noted versions for keys that were then rolled back; the caller must not
    // see them.
    if (!ok) versions.clear();
    return ok;
}

// Makes a statistic, or changes the rule and season length of an existing one. The running season
// and its start are kept on a change, so the new length counts from the old start.
bool PostgresCloudStore::DefineStatistic(const std::string& name, CloudBackend::Aggregation aggregation,
                                         double resetSeconds, double now, std::string& error) {
    // Zero or less means no schedule and is accepted; 0.5, infinity and NaN are refused.
    // CurrentSeason divides by this length, so it has to be finite.
    if (!std::isfinite(resetSeconds) || (resetSeconds > 0 && resetSeconds < 1)) {
        error = "InvalidParams: a season cannot last " + std::to_string(resetSeconds) + " seconds";
        return false;
    }
    return Transaction(error, [&](Session& db) {
        return db.Run(
            "INSERT INTO statistic_defs(name, aggregation, reset_seconds, season, season_start) "
            "VALUES($1, $2, $3, 0, $4) ON CONFLICT(name) DO UPDATE SET "
            "aggregation = excluded.aggregation, reset_seconds = excluded.reset_seconds",
            {name, Number(int64_t{static_cast<int32_t>(aggregation)}), Number(resetSeconds), Number(now)},
            error);
    });
}

// The returned bool says whether the database answered; the answer itself is in defined, which is
// left alone on a failure.
bool PostgresCloudStore::StatisticDefined(const std::string& name, bool& defined, std::string& error) {
    return Transaction(
        error,
        [&](Session& db) {
            Rows rows(nullptr);
            if (!db.Run("SELECT 1 FROM statistic_defs WHERE name = $1", {name}, &rows, error)) return false;
            defined = rows.size() == 1;
            return true;
        },
        Isolation::Snapshot);
}

// Posts several values for one player, all or none. For each name it finds the season, joins the
// value to the stored one and moves the player between buckets if needed.
bool PostgresCloudStore::UpdateStatistics(const std::string& playerId,
                                          const std::map<std::string, int64_t>& values, double now,
                                          std::string& error) {
    return Transaction(error, [&](Session& db) {
        if (!PlayerExists(db, playerId, error)) return false;
        for (const auto& [name, value] : values) {
            // A statistic nobody defined gets a definition without a schedule, so CurrentSeason
            // below finds one. An existing definition is left as it is.
            if (!db.Run("INSERT INTO statistic_defs(name, aggregation, reset_seconds, season, season_start) "
                        "VALUES($1, 0, 0, 0, $2) ON CONFLICT DO NOTHING",
                        {name, Number(now)}, error))
                return false;
            int32_t season = 0, aggregation = 0;
            if (!CurrentSeason(db, name, now, season, aggregation, nullptr, error)) return false;
            Rows old(nullptr);
            if (!db.Run("SELECT value FROM statistics WHERE player_id = $1 AND name = $2 AND season = $3 FOR "
                        "UPDATE",
                        {playerId, name, Number(int64_t{season})}, &old, error))
                return false;
            const bool had = old.size() == 1;
            const int64_t before = had ? old.Int(0, 0) : 0;
            const int64_t after = had ? Aggregate(aggregation, before, value) : value;
            // Nothing changes, so neither the row nor the counts are written. A first post goes on
            // even when its value is 0, because the player needs a row to be on the board.
            if (had && after == before) continue;
            Rows put(nullptr);
            if (had ? !db.Run("UPDATE statistics SET value = $4 WHERE player_id = $1 AND name = $2 AND "
                              "season = $3",
                              {playerId, name, Number(int64_t{season}), Number(after)}, &put, error)
                    : !db.Run("INSERT INTO statistics(player_id, name, season, value) VALUES($1, $2, $3, $4) "
                              "ON CONFLICT DO NOTHING",
                              {playerId, name, Number(int64_t{season}), Number(after)}, &put, error))
                return false;
            // No row was there to hold, and another post for the same player and season inserted
            // it first. The new run finds that row and joins this value to it.
            if (put.Changed() != 1) return Again(db, error);
            const int64_t from = RankBuckets::Of(before), to = RankBuckets::Of(after);
            // A move within one bucket leaves its count right. Going from bucket 3 to bucket 5
            // takes one from 3 and adds one to 5; a first post only adds, since before is then
            // just a placeholder.
            if (had && from == to) continue;
            if (had && !AddToBucket(db, name, season, from, -1, error)) return false;
            if (!AddToBucket(db, name, season, to, 1, error)) return false;
        }
        return true;
    });
}

// Reads count entries from position start, counted from 0, highest value first and ties by player
// id. Negative arguments are taken as 0.
bool PostgresCloudStore::GetLeaderboard(const std::string& name, int32_t start, int32_t count, double now,
                                        CloudBackend::Leaderboard& out, std::string& error) {
    start = std::max(start, 0);
    count = std::max(count, 0);
    return Transaction(
        error,
        [&](Session& db) {
            out = {};
            int32_t aggregation = 0;
            if (!CurrentSeason(db, name, now, out.season, aggregation, &out.nextReset, error)) return false;
            const std::string season = Number(int64_t{out.season});
            // For a start of 0 these stay as they are: no value is cut off, no row is skipped, and
            // the buckets aren't read.
            int64_t ceiling = std::numeric_limits<int64_t>::max(), skip = 0;
            int32_t wanted = count;
            if (start > 0) {
                Rows buckets(nullptr);
                if (!db.Run("SELECT bucket, n FROM board_counts WHERE name = $1 AND season = $2 AND n > 0 "
                            "ORDER BY bucket DESC",
                            {name, season}, &buckets, error))
                    return false;
                int64_t before = 0;
                // Stays 0 when start lies past the last player; the answer then has its season and
                // next reset but no entries.
                wanted = 0;
                for (int i = 0; i < buckets.size(); ++i) {
                    const int64_t n = buckets.Int(i, 1);
                    // Walks down the buckets to the one holding position start. With counts 5, 20
                    // and 30 and a start of 12, the first ends at 5 and the second at 25, so the
                    // second is taken with a skip of 7. The database then steps over 7 rows
                    // instead of 12, and over no more than one bucket's rows however deep the
                    // start. This relies on High giving the bucket's largest value.
                    if (before + n > start) {
                        ceiling = RankBuckets::High(buckets.Int(i, 0));
                        skip = start - before;
                        wanted = count;
                        break;
                    }
                    before += n;
                }
            }
            std::vector<CloudBackend::LeaderboardEntry> rows;
            if (wanted > 0 &&
                !ReadRows(
                    db,
                    "SELECT player_id, value FROM statistics WHERE name = $1 AND season = $2 AND value <= $3 "
                    "ORDER BY value DESC, player_id LIMIT $4 OFFSET $5",
                    {name, season, Number(ceiling), Number(int64_t{wanted}), Number(skip)}, rows, error))
                return false;
            int32_t position = start;
            for (auto& entry : rows) {
                entry.position = position++;
                out.entries.push_back(std::move(entry));
            }
            return ReadBoardProfiles(db, out.entries, error);
        },
        Isolation::Snapshot);
}

// Reads up to count entries on each side of the player, with the player in between. Its order, by
// value downward and then by player id, must match GetLeaderboard's, or the two would show
// different positions.
bool PostgresCloudStore::GetLeaderboardAround(const std::string& name, const std::string& playerId,
                                              int32_t count, double now, CloudBackend::Leaderboard& out,
                                              std::string& error) {
    count = std::max(count, 0);
    return Transaction(
        error,
        [&](Session& db) {
            out = {};
            int32_t aggregation = 0;
            if (!CurrentSeason(db, name, now, out.season, aggregation, &out.nextReset, error)) return false;
            const std::string season = Number(int64_t{out.season});
            Rows own(nullptr);
            if (!db.Run("SELECT value FROM statistics WHERE player_id = $1 AND name = $2 AND season = $3",
                        {playerId, name, season}, &own, error))
                return false;
            // A player without a value this season gets an empty board, not an error.
            if (own.size() == 0) return true;
            const int64_t value = own.Int(0, 0);
            const int64_t bucket = RankBuckets::Of(value);
            Rows above(nullptr), within(nullptr);
            if (!db.Run(
                    "SELECT coalesce(sum(n), 0) FROM board_counts WHERE name = $1 AND season = $2 AND bucket "
                    "> $3",
                    {name, season, Number(bucket)}, &above, error) ||
                !db.Run("SELECT count(*) FROM statistics WHERE name = $1 AND season = $2 AND "
                        "(value > $3 AND value <= $4 OR value = $3 AND player_id < $5)",
                        {name, season, Number(value), Number(RankBuckets::High(bucket)), playerId}, &within,
                        error))
                return false;
            // The players ahead are those in higher buckets, taken from the counts, and those in
            // the player's own bucket with a higher value or the same value and a smaller id. With
            // 25 above and 7 within, the position is 32, counted from 0.
            const int64_t position = above.Int(0, 0) + within.Int(0, 0);
            const std::string v = Number(value), n = Number(int64_t{count});
            std::vector<CloudBackend::LeaderboardEntry> before, after;
            // before is gathered nearest first, the reverse of the board's order: equal values by
            // falling id, then higher values from the lowest up.
            if (!ReadRows(db,
                          "SELECT player_id, value FROM statistics WHERE name = $1 AND season = $2 AND value "
                          "= $3 AND "
                          "player_id < $4 ORDER BY player_id DESC LIMIT $5",
                          {name, season, v, playerId, n}, before, error))
                return false;
            // Ties come first, and only the places they leave are filled with higher values: with
            // count at 5 and 2 ties found, 3 more are asked for.
            if (static_cast<int32_t>(before.size()) < count &&
                !ReadRows(
                    db,
                    "SELECT player_id, value FROM statistics WHERE name = $1 AND season = $2 AND value > $3 "
                    "ORDER BY value, player_id DESC LIMIT $4",
                    {name, season, v, Number(count - static_cast<int64_t>(before.size()))}, before, error))
                return false;
            // The same on the other side, already in the board's order: equal values with larger
            // ids, then lower values from the highest down.
            if (!ReadRows(db,
                          "SELECT player_id, value FROM statistics WHERE name = $1 AND season = $2 AND value "
                          "= $3 AND "
                          "player_id > $4 ORDER BY player_id LIMIT $5",
                          {name, season, v, playerId, n}, after, error))
                return false;
            if (static_cast<int32_t>(after.size()) < count &&
                !ReadRows(
                    db,
                    "SELECT player_id, value FROM statistics WHERE name = $1 AND season = $2 AND value < $3 "
                    "ORDER BY value DESC, player_id LIMIT $4",
                    {name, season, v, Number(count - static_cast<int64_t>(after.size()))}, after, error))
                return false;
            CloudBackend::LeaderboardEntry self;
            self.playerId = playerId;
            self.value = value;
            PlaceRowsAround(position, before, std::move(self), after, out.entries);
            return ReadBoardProfiles(db, out.entries, error);
        },
        Isolation::Snapshot);
}

// Starts a new season now, apart from any schedule; the next scheduled reset is then counted from
// this moment. Values and counts of the old season stay in their tables, and the new season starts
// without any.
bool PostgresCloudStore::ResetStatistic(const std::string& name, double now, std::string& error) {
    return Transaction(error, [&](Session& db) {
        Rows rows(nullptr);
        // least keeps the season at the largest INTEGER; without it the addition would fail there
        // with an out of range error.
        if (!db.Run("UPDATE statistic_defs SET season = least(season + 1, 2147483647), season_start = $1 "
                    "WHERE name = $2",
                    {Number(now), name}, &rows, error))
            return false;
        if (rows.Changed() == 0) {
            error = "StatisticNotFound: " + name;
            return false;
        }
        return true;
    });
}

// Stores both fields together, so an empty name or avatar replaces the old one. The player is
// looked up first to give AccountNotFound instead of a foreign key error.
bool PostgresCloudStore::UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                                             const std::string& avatarUrl, std::string& error) {
    return Transaction(error, [&](Session& db) {
        return PlayerExists(db, playerId, error) &&
               db.Run(
                   "INSERT INTO player_profiles(player_id, display_name, avatar_url) VALUES($1, $2, $3) "
                   "ON CONFLICT(player_id) DO UPDATE SET display_name = excluded.display_name, "
                   "avatar_url = excluded.avatar_url",
                   {playerId, displayName, avatarUrl}, error);
    });
}

bool PostgresCloudStore::WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                                          const std::string& bodyJson, double now, std::string& error) {
    return Transaction(error, [&](Session& db) {
        // An empty body is stored as NULL, and ReadPlayerEvents turns it back into an empty
        // string.
        if (bodyJson.empty())
            return db.Run("INSERT INTO player_events(player_id, name, body, time) VALUES($1, $2, NULL, $3)",
                          {playerId, eventName, Number(now)}, error);
        return db.Run("INSERT INTO player_events(player_id, name, body, time) VALUES($1, $2, $3, $4)",
                      {playerId, eventName, bodyJson, Number(now)}, error);
    });
}

// Reads the whole table into memory, in the order the ids were given out.
bool PostgresCloudStore::ReadPlayerEvents(std::vector<StoredEvent>& out, std::string& error) {
    return Transaction(
        error,
        [&](Session& db) {
            out.clear();
            Rows rows(nullptr);
            if (!db.Run("SELECT player_id, name, body, time FROM player_events ORDER BY id", {}, &rows,
                        error))
                return false;
            for (int i = 0; i < rows.size(); ++i)
                out.push_back({rows.Text(i, 0), rows.Text(i, 1), rows.IsNull(i, 2) ? "" : rows.Text(i, 2),
                               rows.Real(i, 3)});
            return true;
        },
        Isolation::Snapshot);
}

}  // namespace Platform
