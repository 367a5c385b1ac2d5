/*
 * Keeps accounts, logins, player data, statistics, leaderboards and player events in one SQLite
 * database. Public calls take the store's mutex and, where they write or may write, run their
 * steps as a lambda inside Transaction; the private helpers take no lock and count on the
 * caller's. SQL goes through CachedStatement handles over a shared cache of prepared statements.
 * Statistic rows and the per-bucket counts change in the same transaction, since leaderboard
 * positions are worked out from both. Failures come back as false with a text in the error
 * argument.
 */
#include "backends/local/SqliteCloudStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <utility>

#include "backends/local/RankBuckets.h"
#include "backends/local/WalCheckpointer.h"
#include "platform/Log.h"

namespace Platform {

// One statement of the store's cache, reset and cleared when the handle goes; parameters are only ever
// bound, never spliced into the text.
class CachedStatement {
public:
    // Two live handles on the same SQL would share one prepared statement, and the first to go
    // would reset the other's cursor. Keep a handle's scope short, and do not open the same text
    // again while its rows are being read.
    CachedStatement(SqliteCloudStore& store, const char* sql) : db_(store.db_), stmt_(store.Prepared(sql)) {}
    // Resetting ends a read that stopped at its first row; left open, it would keep its read of
    // the database going. In Transaction the body's handles are gone before COMMIT runs.
    ~CachedStatement() {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    // A copy would reset the shared statement twice, the first time while the other handle may
    // still be reading.
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a
    // temporary string may be bound and gone before Step.
    CachedStatement& Bind(int i, const std::string& text) {
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    CachedStatement& Bind(int i, int64_t value) {
        sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    CachedStatement& Bind(int i, double value) {
        sqlite3_bind_double(stmt_, i, value);
        return *this;
    }
    CachedStatement& BindNull(int i) {
        sqlite3_bind_null(stmt_, i);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // For statements run for their effect: a returned row counts as success too. The message
    // belongs to the connection, so it is taken before another call can replace it.
    bool Run(std::string& error) {
        int rc = Step();
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        error = sqlite3_errmsg(db_);
        return false;
    }
    // The column's bytes last only until the next step or reset, hence the copy. NULL reads as an
    // empty string, which is how an event stored without a body comes back.
    std::string Text(int col) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    double Real(int col) const { return sqlite3_column_double(stmt_, col); }
    bool IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    std::string Error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

namespace {

using Statement = CachedStatement;

// Raising this needs a matching step in OpenOnce, since a database with a lower number is brought
// up to it there and one with a higher number is refused.
constexpr int kSchemaVersion = 2;
constexpr int kBusyTimeoutMs = 5000;  // another process (device) holding the write lock

// Runs at each open that is not refused, so a statement here must do no harm to tables that
// already exist. The rule to keep for board_counts: n is the number of statistics rows of that
// name and season whose value falls in that bucket.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(player_id TEXT PRIMARY KEY, created REAL NOT NULL);
CREATE TABLE IF NOT EXISTS device_logins(device_id TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES accounts(player_id));
CREATE TABLE IF NOT EXISTS social_logins(provider TEXT NOT NULL, social_id TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES accounts(player_id), PRIMARY KEY(provider, social_id));
CREATE TABLE IF NOT EXISTS user_data(player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
    version INTEGER NOT NULL, PRIMARY KEY(player_id, key));
CREATE TABLE IF NOT EXISTS statistic_defs(name TEXT PRIMARY KEY, aggregation INTEGER NOT NULL,
    reset_seconds REAL NOT NULL, season INTEGER NOT NULL, season_start REAL NOT NULL);
CREATE TABLE IF NOT EXISTS statistics(player_id TEXT NOT NULL, name TEXT NOT NULL, season INTEGER NOT NULL,
    value INTEGER NOT NULL, PRIMARY KEY(player_id, name, season));
CREATE INDEX IF NOT EXISTS statistics_board ON statistics(name, season, value DESC);
CREATE INDEX IF NOT EXISTS statistics_rank ON statistics(name, season, value DESC, player_id);
CREATE TABLE IF NOT EXISTS board_counts(name TEXT NOT NULL, season INTEGER NOT NULL, bucket INTEGER NOT NULL,
    n INTEGER NOT NULL, PRIMARY KEY(name, season, bucket)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS player_profiles(player_id TEXT PRIMARY KEY REFERENCES accounts(player_id),
    display_name TEXT NOT NULL, avatar_url TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS player_events(id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL,
    name TEXT NOT NULL, body TEXT, time REAL NOT NULL);
)sql";

// A database of version 1 had no counts: they are made from its rows once.
const char* kCountsFromRows = R"sql(
DELETE FROM board_counts;
INSERT INTO board_counts(name, season, bucket, n)
    SELECT name, season, rank_bucket(value), count(*) FROM statistics GROUP BY name, season, rank_bucket(value);
)sql";

// A statistic's new value from its old one and the one posted. A sum past 64 bits is held at the end of
// the range rather than wrapping round.
int64_t Aggregate(int32_t aggregation, int64_t before, int64_t posted) {
    // With 10 stored and 7 posted, Last gives 7, Sum gives 17, and every other aggregation number
    // keeps the larger, 10.
    if (aggregation == static_cast<int32_t>(CloudBackend::Aggregation::Last)) return posted;
    if (aggregation == static_cast<int32_t>(CloudBackend::Aggregation::Sum)) {
        int64_t sum = 0;
        // An addition overflows only when both numbers have the same sign, so the sign of the
        // posted one tells which end of the range was passed.
        if (!__builtin_add_overflow(before, posted, &sum)) return sum;
        return posted > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return std::max(before, posted);
}

// True means the statement could not be prepared. It has to be asked before binding, as the Bind
// methods do not check for a null statement themselves.
bool Failed(Statement& s, std::string& error) {
    if (s.ok()) return false;
    error = s.Error();
    return true;
}

// 64 random bits written as 16 upper-case hex digits, plus the closing zero, fill the 17
// characters. Uniqueness is not settled here; NewPlayer finds that out from the table.
std::string RandomPlayerId() {
    static std::random_device device;
    static std::mt19937_64 random(((uint64_t)device() << 32) ^ device());
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(random()));
    return text;
}

}  // namespace

// A folder that cannot be made is not reported at this point; opening the file inside it then
// fails and gives the error.
std::unique_ptr<SqliteCloudStore> SqliteCloudStore::Open(const std::filesystem::path& folder,
                                                         std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return OpenFile(folder / FILE_NAME, Options{}, error);
}

// Tries the file once and, only when OpenOnce calls it unreadable, moves it away and tries once
// more. Other failures, such as a lock held too long or a newer schema, leave the file where it
// is.
std::unique_ptr<SqliteCloudStore> SqliteCloudStore::OpenFile(const std::filesystem::path& file,
                                                             Options options, std::string* error) {
    const std::filesystem::path folder = file.parent_path();
    const std::string name = file.filename().string();
    std::error_code ec;
    bool unreadable = false;
    std::string why;
    auto store = OpenOnce(file, options, &why, &unreadable);
    if (!store && unreadable) {
        // A file that is not a database, or a damaged one, would keep every login failing for good:
        // it is moved aside (kept for the player's support mail) and the store starts empty.
        const std::string prefix = name == FILE_NAME ? std::string(UNREADABLE_PREFIX) : name + ".unreadable";
        std::filesystem::path aside;
        // Looks for a free name: the plain prefix first, then the prefix with "-2", "-3" and so
        // on, so an earlier file set aside is not overwritten. The empty path makes the first pass
        // run.
        for (int n = 1; aside.empty() || std::filesystem::exists(aside, ec); ++n)
            aside = folder / (prefix + (n == 1 ? "" : "-" + std::to_string(n)));
        std::filesystem::rename(file, aside, ec);
        // SQLite finds a log by the database's name, so the old file's log and its index must not
        // stay beside a new database of that name.
        for (const char* part : {"-wal", "-shm"}) {
            std::error_code ignored;
            std::filesystem::remove(folder / (name + part), ignored);
        }
        if (!ec) {
            Log::Warning("The cloud database could not be read (" + why + "); it was moved to " +
                         aside.string() + " and a new one made");
            // The second attempt writes its own reason over the first, so a failure here reports
            // why the new file could not be made.
            store = OpenOnce(file, options, &why, &unreadable);
        }
    }
    if (!store && error) *error = why;
    return store;
}

namespace {
// Lets SQL use the very split the C++ code uses. Counts made from rows by kCountsFromRows must
// land in the same buckets that UpdateStatistics later adds to and takes from.
void RankBucketFunction(sqlite3_context* context, int, sqlite3_value** args) {
    sqlite3_result_int64(context, RankBuckets::Of(sqlite3_value_int64(args[0])));
}
}  // namespace

std::unique_ptr<SqliteCloudStore> SqliteCloudStore::OpenOnce(const std::filesystem::path& file,
                                                             Options options, std::string* error,
                                                             bool* unreadable) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // SQLite usually hands out a connection even when opening fails: the message is read from it
    // and it still has to be closed. Closing a null one does nothing. The unreadable flag is not
    // raised here, so a file that merely cannot be opened is not moved aside.
    if (rc != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db) : "cannot open the cloud database";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Registered before the schema transaction because the step from version 1 calls rank_bucket.
    sqlite3_create_function(db, "rank_bucket", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            RankBucketFunction, nullptr, nullptr);
    // From here the store owns the connection, so the early returns below close it through the
    // destructor.
    std::unique_ptr<SqliteCloudStore> store(new SqliteCloudStore(db, file));
    std::string why;
    // The game's connection never syncs and never folds the log (WAL) into the file: the answer the
    // game waits for on its frame never waits for a disk. A commit is whole or absent and survives the
    // process dying (a kill): it is in the system's cache. The checkpointer thread's own connection
    // (synchronous=NORMAL) folds the log shortly after each burst of commits: it syncs the log before
    // it folds and the file after, so nothing unsynced is ever folded. A power cut before a fold takes
    // back the commits since the last one and nothing else: the log's frames carry checksums and its
    // header a salt, so frames that did not land whole are ignored, and the log only starts over once
    // everything in it was folded and synced. The same bargain as the game's files on the writer thread.
    const char* pragmas = options.fullSync
                              ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL; "
                                "PRAGMA wal_autocheckpoint=0; PRAGMA foreign_keys=ON;"
                              : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;";
    // Stays 0 for a new database, which has no user_version set yet.
    int64_t made = 0;
    bool ok = store->Exec(pragmas, why) && store->Transaction(why, [&] {
        Statement version(*store, "PRAGMA user_version");
        if (!version.ok()) {
            why = version.Error();
            return false;
        }
        if (version.Step() == SQLITE_ROW) made = version.Int(0);
        // Returning true ends the transaction without a change; the check after it then refuses
        // the file. As unreadable is not set on that path, a newer game's database is not moved
        // aside.
        if (made > kSchemaVersion) return true;  // refused below, nothing touched
        if (!store->Exec(kSchema, why)) return false;
        // Version 2 counts each board season's values by bucket for ranks without a scan.
        if (made < 2 && !store->Exec(kCountsFromRows, why)) return false;
        // The version number is committed together with the tables and counts it stands for. If
        // the process dies before the commit, the old number remains and the next open does the
        // whole step again.
        return made == kSchemaVersion ||
               store->Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), why);
    });
    // The connection is still open here because the store lives until the return. SQLite may give
    // an extended code whose low byte is the primary one: 267, for a corrupt virtual table, masks
    // to 11, SQLITE_CORRUPT.
    if (!ok) {
        // The rollback of the schema's transaction may have cleared the code; the message stays.
        const int code = sqlite3_errcode(db) & 0xff;
        *unreadable = code == SQLITE_NOTADB || code == SQLITE_CORRUPT ||
                      why.find(sqlite3_errstr(SQLITE_NOTADB)) != std::string::npos ||
                      why.find(sqlite3_errstr(SQLITE_CORRUPT)) != std::string::npos;
        if (error) *error = why;
        return nullptr;
    }
    if (made > kSchemaVersion) {
        if (error) *error = "the cloud database was made by a newer game";
        return nullptr;
    }
    // Started last, when the schema is committed and no failure can follow. The first nudge covers
    // what that commit or an earlier run left in the log.
    if (options.fullSync) {
        store->checkpointer_ = std::make_unique<WalCheckpointer>(file);
        store->checkpointer_->Nudge();
    }
    return store;
}

SqliteCloudStore::SqliteCloudStore(sqlite3* db, std::filesystem::path path)
    : db_(db), path_(std::move(path)) {}

// Takes no lock, so no other thread may still be inside a call. Statements are finalized first:
// sqlite3_close_v2 would otherwise keep the connection alive behind the scenes until the last of
// them went.
SqliteCloudStore::~SqliteCloudStore() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    // The game's connection first: the checkpointer's, closed last on its own thread, folds the log.
    // Were it the last after all, its fold on closing syncs like the checkpointer's.
    if (checkpointer_) {
        std::string ignored;
        Exec("PRAGMA synchronous=NORMAL;", ignored);
    }
    sqlite3_close_v2(db_);
    checkpointer_.reset();
}

// Returns the cached statement for this SQL or prepares it on first use. The cache owns it until
// the store is destroyed, so callers must not finalize it. A failed prepare gives null and is not
// remembered, so a later call tries again.
sqlite3_stmt* SqliteCloudStore::Prepared(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    statements_.emplace(sql, stmt);
    return stmt;
}

// Runs several statements from one text and stops at the first that fails; those before it stay
// done unless a transaction around them is rolled back. The message is SQLite's own memory and
// goes back through sqlite3_free, which accepts null.
bool SqliteCloudStore::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

// Runs the body between BEGIN and COMMIT, and rolls back when it returns false. The body must set
// the error itself. Calls cannot be nested, because SQLite refuses a BEGIN inside a transaction.
bool SqliteCloudStore::Transaction(std::string& error, const std::function<bool()>& body) {
    auto run = [&](const char* sql, std::string& why) {
        Statement s(*this, sql);
        if (Failed(s, why)) return false;
        return s.Run(why);
    };
    // IMMEDIATE takes the write lock at the start, waiting up to the busy timeout. A body that
    // reads first and writes later then cannot find that another process changed the rows in
    // between.
    if (!run("BEGIN IMMEDIATE", error)) return false;
    std::string ignored;
    // The rollback's own message goes to a separate string, so the body's reason reaches the
    // caller.
    if (!body()) {
        run("ROLLBACK", ignored);
        return false;
    }
    // The nudge follows the commit, when the new frames are in the log to be folded.
    if (run("COMMIT", error)) {
        if (checkpointer_) checkpointer_->Nudge();
        return true;
    }
    // A COMMIT that fails can leave the transaction open, and the next BEGIN would then be
    // refused.
    run("ROLLBACK", ignored);
    return false;
}

// False covers both a missing player and a failed read; the error text tells them apart. Inside a
// transaction the answer holds until the commit, as no other writer can get in.
bool SqliteCloudStore::PlayerExists(const std::string& playerId, std::string& error) {
    Statement s(*this, "SELECT 1 FROM accounts WHERE player_id = ?1");
    if (Failed(s, error)) return false;
    s.Bind(1, playerId);
    int rc = s.Step();
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        error = s.Error();
    else
        error = "AccountNotFound: no player " + playerId;
    return false;
}

// Draws ids until one is free. Call it inside the transaction that also stores the login, so that
// a failure there takes the account back too.
bool SqliteCloudStore::NewPlayer(double now, std::string& playerId, std::string& error) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        playerId = RandomPlayerId();
        Statement s(*this, "INSERT OR IGNORE INTO accounts(player_id, created) VALUES(?1, ?2)");
        if (Failed(s, error)) return false;
        s.Bind(1, playerId).Bind(2, now);
        if (!s.Run(error)) return false;
        // OR IGNORE turns a taken id into an insert that changes nothing, so one changed row means
        // the id is new. Zero leads to another draw, four in total.
        if (sqlite3_changes(db_) == 1) return true;
    }
    error = "could not make a new player id";
    return false;
}

namespace {
// Seconds since the epoch, with fractions, used for an account's creation time. Statistics and
// events take their time from the caller instead.
double WallNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

// Finds the player linked to the device or, if create is set, makes an account and the link
// together. Read the result only when this returns true: a failed attempt can leave an id in it
// that was rolled back.
bool SqliteCloudStore::LoginWithDevice(const std::string& deviceId, bool create,
                                       CloudBackend::LoginResult& out, std::string& error) {
    std::lock_guard lock(mutex_);
    if (deviceId.empty()) {
        error = "InvalidParams: the device id is empty";
        return false;
    }
    return Transaction(error, [&] {
        Statement find(*this, "SELECT player_id FROM device_logins WHERE device_id = ?1");
        if (Failed(find, error)) return false;
        find.Bind(1, deviceId);
        int rc = find.Step();
        if (rc == SQLITE_ROW) {
            // Assigning the whole result also clears a newlyCreated flag left from an earlier use.
            out = {find.Text(0), false};
            return true;
        }
        if (rc != SQLITE_DONE) {
            error = find.Error();
            return false;
        }
        if (!create) {
            error = "AccountNotFound: no player for this device";
            return false;
        }
        // If storing the link below fails, the rollback removes this account as well, so no player
        // is left without a login.
        if (!NewPlayer(WallNow(), out.playerId, error)) return false;
        out.newlyCreated = true;
        Statement link(*this, "INSERT INTO device_logins(device_id, player_id) VALUES(?1, ?2)");
        if (Failed(link, error)) return false;
        return link.Bind(1, deviceId).Bind(2, out.playerId).Run(error);
    });
}

// Follows the same path as the device login, but keyed by provider and social id together: the
// same id text under two providers is two separate logins.
bool SqliteCloudStore::LoginWithSocial(const std::string& provider, const std::string& socialId, bool create,
                                       CloudBackend::LoginResult& out, std::string& error) {
    std::lock_guard lock(mutex_);
    return Transaction(error, [&] {
        Statement find(*this, "SELECT player_id FROM social_logins WHERE provider = ?1 AND social_id = ?2");
        if (Failed(find, error)) return false;
        find.Bind(1, provider).Bind(2, socialId);
        int rc = find.Step();
        if (rc == SQLITE_ROW) {
            out = {find.Text(0), false};
            return true;
        }
        if (rc != SQLITE_DONE) {
            error = find.Error();
            return false;
        }
        if (!create) {
            error = "AccountNotFound: no player for this " + provider + " account";
            return false;
        }
        if (!NewPlayer(WallNow(), out.playerId, error)) return false;
        out.newlyCreated = true;
        // A plain INSERT is enough: the search above found no such row, and the write lock keeps
        // other processes from adding one since.
        Statement link(*this, "INSERT INTO social_logins(provider, social_id, player_id) VALUES(?1, ?2, ?3)");
        if (Failed(link, error)) return false;
        return link.Bind(1, provider).Bind(2, socialId).Bind(3, out.playerId).Run(error);
    });
}

// Ties a social account to an existing player. If another player holds it, the call fails unless
// force is set, and then the link moves to this player.
bool SqliteCloudStore::LinkSocial(const std::string& playerId, const std::string& provider,
                                  const std::string& socialId, bool force, std::string& error) {
    std::lock_guard lock(mutex_);
    return Transaction(error, [&] {
        if (!PlayerExists(playerId, error)) return false;
        Statement find(*this, "SELECT player_id FROM social_logins WHERE provider = ?1 AND social_id = ?2");
        if (Failed(find, error)) return false;
        find.Bind(1, provider).Bind(2, socialId);
        int rc = find.Step();
        if (rc == SQLITE_ROW) {
            std::string owner = find.Text(0);
            // Already linked as asked: success without a write.
            if (owner == playerId) return true;
            if (!force) {
                error =
                    "LinkedAccountAlreadyClaimed: this " + provider + " account belongs to another player";
                return false;
            }
        } else if (rc != SQLITE_DONE) {
            error = find.Error();
            return false;
        }
        // One identity of a provider per player: a new link replaces the player's old one.
        Statement drop(
            *this, "DELETE FROM social_logins WHERE provider = ?1 AND (social_id = ?2 OR player_id = ?3)");
        if (Failed(drop, error)) return false;
        // One DELETE clears both rows that could stand in the way. Say A has identity f1 and B has
        // f2: a forced link of f2 to A removes both rows, and the insert below leaves f2 with A. B
        // keeps its account but has no identity of this provider any more. Without the DELETE the
        // insert would break the primary key.
        if (!drop.Bind(1, provider).Bind(2, socialId).Bind(3, playerId).Run(error)) return false;
        Statement link(*this, "INSERT INTO social_logins(provider, social_id, player_id) VALUES(?1, ?2, ?3)");
        if (Failed(link, error)) return false;
        return link.Bind(1, provider).Bind(2, socialId).Bind(3, playerId).Run(error);
    });
}

// An empty key list asks for all of the player's data. A requested key that was never written is
// left out of the result and is not an error. After a failure the result may hold part of the
// data.
bool SqliteCloudStore::ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                    CloudBackend::UserData& out, std::string& error) {
    std::lock_guard lock(mutex_);
    out.clear();
    if (!PlayerExists(playerId, error)) return false;
    if (keys.empty()) {
        Statement s(*this, "SELECT key, value, version FROM user_data WHERE player_id = ?1");
        if (Failed(s, error)) return false;
        s.Bind(1, playerId);
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) out[s.Text(0)] = {s.Text(1), s.Int(2)};
        if (rc != SQLITE_DONE) {
            error = s.Error();
            return false;
        }
        return true;
    }
    for (const auto& key : keys) {
        // Made anew for each key, so that the previous handle has reset the shared statement
        // before the next key is bound.
        Statement one(*this, "SELECT value, version FROM user_data WHERE player_id = ?1 AND key = ?2");
        if (Failed(one, error)) return false;
        one.Bind(1, playerId).Bind(2, key);
        int rc = one.Step();
        if (rc == SQLITE_ROW)
            out[key] = {one.Text(0), one.Int(1)};
        else if (rc != SQLITE_DONE) {
            error = one.Error();
            return false;
        }
    }
    return true;
}

// Writes a batch of keys as a whole or not at all, raising each key's version by one. The caller
// may state the version it last saw, which stops it from writing over a change it has not read.
bool SqliteCloudStore::UpdateUserData(const std::string& playerId, const CloudBackend::Writes& writes,
                                      std::map<std::string, int64_t>& versions, std::string& error) {
    std::lock_guard lock(mutex_);
    versions.clear();
    bool ok = Transaction(error, [&] {
        if (!PlayerExists(playerId, error)) return false;
        for (const auto& [key, write] : writes) {
            Statement find(*this, "SELECT version FROM user_data WHERE player_id = ?1 AND key = ?2");
            if (Failed(find, error)) return false;
            find.Bind(1, playerId).Bind(2, key);
            int rc = find.Step();
            // A key not yet stored counts as version 0, so its first write gets 1, and expecting 0
            // means "only if nobody has written it".
            int64_t current = 0;
            if (rc == SQLITE_ROW)
                current = find.Int(0);
            else if (rc != SQLITE_DONE) {
                error = find.Error();
                return false;
            }
            // For a key at version 3, expecting 3 writes version 4, while expecting 2 fails and
            // rolls back the keys written before it in this batch. Without an expected version the
            // write goes through regardless.
            if (write.expectedVersion && *write.expectedVersion != current) {
                error = std::string(CloudBackend::VERSION_CONFLICT) + ": " + key + " is at version " +
                        std::to_string(current);
                return false;
            }
            Statement put(*this,
                          "INSERT INTO user_data(player_id, key, value, version) VALUES(?1, ?2, ?3, ?4) "
                          "ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value, "
                          "version = excluded.version");
            if (Failed(put, error)) return false;
            if (!put.Bind(1, playerId).Bind(2, key).Bind(3, write.value).Bind(4, current + 1).Run(error))
                return false;
            versions[key] = current + 1;
        }
        return true;
    });
    // The map is filled as the rows are written, before the commit, so a late failure would
    // otherwise leave versions that were never stored.
    if (!ok) versions.clear();
    return ok;
}

// Reads a statistic's season and first moves it on if its time is over; no timer does this.
// Because it may write, it belongs inside a transaction, and callers run it before they touch rows
// or the reset time of the season.
bool SqliteCloudStore::CurrentSeason(const std::string& name, double now, int32_t& season,
                                     int32_t& aggregation, std::string& error) {
    Statement s(
        *this, "SELECT aggregation, reset_seconds, season, season_start FROM statistic_defs WHERE name = ?1");
    if (Failed(s, error)) return false;
    s.Bind(1, name);
    int rc = s.Step();
    if (rc != SQLITE_ROW) {
        error = rc == SQLITE_DONE ? "StatisticNotFound: " + name : s.Error();
        return false;
    }
    aggregation = static_cast<int32_t>(s.Int(0));
    double reset = s.Real(1);
    season = static_cast<int32_t>(s.Int(2));
    double start = s.Real(3);
    // The end belongs to the next season: at exactly start + reset the count moves on. A reset of
    // 0 or less stays in its season.
    if (reset > 0 && now >= start + reset) {
        // Seasons are counted in 32 bits: a clock far ahead stops the count at its last season, which
        // then keeps running (and showing its end as over) rather than wrapping round.
        const double room = static_cast<double>(std::numeric_limits<int32_t>::max() - season);
        // With a start of 1000, a length of 100 and a time of 1350, floor(3.5) gives 3 seasons
        // passed, and the new start is 1300.
        const double passed = std::min(std::floor((now - start) / reset), room);
        season += static_cast<int32_t>(passed);
        // The start moves by whole seasons and is not set to the present time, so resets keep
        // their rhythm however late the first call comes.
        start += passed * reset;
        Statement move(*this, "UPDATE statistic_defs SET season = ?1, season_start = ?2 WHERE name = ?3");
        if (Failed(move, error)) return false;
        return move.Bind(1, int64_t{season}).Bind(2, start).Bind(3, name).Run(error);
    }
    return true;
}

// Season 0 starting now applies to a new name only. Defining an existing one again changes its
// aggregation and length but keeps its season, its start and its rows.
bool SqliteCloudStore::DefineStatistic(const std::string& name, CloudBackend::Aggregation aggregation,
                                       double resetSeconds, double now, std::string& error) {
    std::lock_guard lock(mutex_);
    // 0 (or less) never resets; a schedule must otherwise be a number of seconds a season can last.
    if (!std::isfinite(resetSeconds) || (resetSeconds > 0 && resetSeconds < 1)) {
        error = "InvalidParams: a season cannot last " + std::to_string(resetSeconds) + " seconds";
        return false;
    }
    return Transaction(error, [&] {
        Statement s(*this,
                    "INSERT INTO statistic_defs(name, aggregation, reset_seconds, season, season_start) "
                    "VALUES(?1, ?2, ?3, 0, ?4) ON CONFLICT(name) DO UPDATE SET "
                    "aggregation = excluded.aggregation, reset_seconds = excluded.reset_seconds");
        if (Failed(s, error)) return false;
        return s.Bind(1, name)
            .Bind(2, int64_t{static_cast<int32_t>(aggregation)})
            .Bind(3, resetSeconds)
            .Bind(4, now)
            .Run(error);
    });
}

// The return value tells whether the question could be answered; the answer itself is in defined,
// which is not touched on failure.
bool SqliteCloudStore::StatisticDefined(const std::string& name, bool& defined, std::string& error) {
    std::lock_guard lock(mutex_);
    Statement s(*this, "SELECT 1 FROM statistic_defs WHERE name = ?1");
    if (Failed(s, error)) return false;
    int rc = s.Bind(1, name).Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = s.Error();
        return false;
    }
    defined = rc == SQLITE_ROW;
    return true;
}

// Adds delta to a bucket's count, making the row when it is missing. It must share a transaction
// with the change to the statistics row it accounts for. A count that falls to 0 keeps its row,
// which is why GetLeaderboard asks for n > 0.
bool SqliteCloudStore::AddToBucket(const std::string& name, int32_t season, int64_t bucket, int64_t delta,
                                   std::string& error) {
    Statement s(*this,
                "INSERT INTO board_counts(name, season, bucket, n) VALUES(?1, ?2, ?3, ?4) "
                "ON CONFLICT(name, season, bucket) DO UPDATE SET n = n + excluded.n");
    if (Failed(s, error)) return false;
    return s.Bind(1, name).Bind(2, int64_t{season}).Bind(3, bucket).Bind(4, delta).Run(error);
}

// Posts a batch of values for one player, all or none. For each it settles the season, combines
// the value with the one stored, writes the row and then moves the player between buckets.
bool SqliteCloudStore::UpdateStatistics(const std::string& playerId,
                                        const std::map<std::string, int64_t>& values, double now,
                                        std::string& error) {
    std::lock_guard lock(mutex_);
    return Transaction(error, [&] {
        if (!PlayerExists(playerId, error)) return false;
        for (const auto& [name, value] : values) {
            // A statistic nobody defined keeps the best value and never resets.
            Statement define(*this,
                             "INSERT OR IGNORE INTO statistic_defs(name, aggregation, reset_seconds, season, "
                             "season_start) VALUES(?1, 0, 0, 0, ?2)");
            // OR IGNORE leaves an existing definition as it is.
            if (Failed(define, error) || !define.Bind(1, name).Bind(2, now).Run(error)) return false;
            int32_t season = 0, aggregation = 0;
            // The season has to be settled before the old value is read. After a reset the player
            // then has no row yet, and the earlier season's rows stay untouched under their own
            // number.
            if (!CurrentSeason(name, now, season, aggregation, error)) return false;
            Statement old(*this,
                          "SELECT value FROM statistics WHERE player_id = ?1 AND name = ?2 AND season = ?3");
            if (Failed(old, error)) return false;
            int rc = old.Bind(1, playerId).Bind(2, name).Bind(3, int64_t{season}).Step();
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                error = old.Error();
                return false;
            }
            const bool had = rc == SQLITE_ROW;
            const int64_t before = had ? old.Int(0) : 0;
            // The first value of a season is taken as posted. Combining it with the placeholder 0
            // would turn a first score of -5 into 0 where the larger value is kept.
            const int64_t after = had ? Aggregate(aggregation, before, value) : value;
            // Nothing changed, so neither the row nor the counts need a write.
            if (had && after == before) continue;
            Statement put(*this,
                          "INSERT INTO statistics(player_id, name, season, value) VALUES(?1, ?2, ?3, ?4) "
                          "ON CONFLICT(player_id, name, season) DO UPDATE SET value = excluded.value");
            if (Failed(put, error)) return false;
            if (!put.Bind(1, playerId).Bind(2, name).Bind(3, int64_t{season}).Bind(4, after).Run(error))
                return false;
            const int64_t from = RankBuckets::Of(before), to = RankBuckets::Of(after);
            // A change inside one bucket leaves the counts right as they are: 1000 and 1001 both
            // fall in bucket 756, while 1002 falls in 757.
            if (had && from == to) continue;
            // One out of the old bucket and one into the new keeps the season's total equal to its
            // number of rows. A player without a row had not been counted, so there is nothing to
            // take out.
            if (had && !AddToBucket(name, season, from, -1, error)) return false;
            if (!AddToBucket(name, season, to, 1, error)) return false;
        }
        return true;
    });
}

// Gives the time the season ends, or 0 when it never resets. Call it after CurrentSeason, which
// may have just moved the start.
bool SqliteCloudStore::NextReset(const std::string& name, double& nextReset, std::string& error) {
    Statement schedule(*this, "SELECT reset_seconds, season_start FROM statistic_defs WHERE name = ?1");
    if (Failed(schedule, error)) return false;
    schedule.Bind(1, name);
    nextReset = 0;
    if (schedule.Step() == SQLITE_ROW && schedule.Real(0) > 0)
        nextReset = schedule.Real(1) + schedule.Real(0);
    return true;
}

// Runs one of the board queries, which share the order of their five parameters, and appends the
// rows to what the list already holds. Positions are not set here.
bool SqliteCloudStore::ReadRows(const char* sql, const std::string& name, int32_t season, int64_t a,
                                const std::string& b, int64_t limit,
                                std::vector<CloudBackend::LeaderboardEntry>& rows, std::string& error) {
    Statement s(*this, sql);
    if (Failed(s, error)) return false;
    s.Bind(1, name).Bind(2, int64_t{season}).Bind(3, a).Bind(4, b).Bind(5, limit);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        CloudBackend::LeaderboardEntry entry;
        entry.playerId = s.Text(0);
        entry.value = s.Int(1);
        rows.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) {
        error = s.Error();
        return false;
    }
    return true;
}

// Finds the player's place counted from 0, that is, how many rows rank before it.
bool SqliteCloudStore::Position(const std::string& name, int32_t season, int64_t value,
                                const std::string& playerId, int64_t& position, std::string& error) {
    // The buckets above the value's, then the rows of its own bucket that rank before it.
    const int64_t bucket = RankBuckets::Of(value);
    Statement above(
        *this,
        "SELECT coalesce(sum(n), 0) FROM board_counts WHERE name = ?1 AND season = ?2 AND bucket > ?3");
    if (Failed(above, error)) return false;
    // An aggregate query gives one row even when nothing matches, with coalesce turning the empty
    // sum into 0. Anything but a row is therefore an error.
    if (above.Bind(1, name).Bind(2, int64_t{season}).Bind(3, bucket).Step() != SQLITE_ROW) {
        error = above.Error();
        return false;
    }
    position = above.Int(0);
    Statement within(*this,
                     "SELECT count(*) FROM statistics WHERE name = ?1 AND season = ?2 AND "
                     "(value > ?3 AND value <= ?4 OR value = ?3 AND player_id < ?5)");
    if (Failed(within, error)) return false;
    // For a value of 1000 the bucket spans 1000 to 1001, so this counts the rows at 1001 and those
    // at 1000 with a smaller id. The upper bound leaves out higher buckets, which the first sum
    // already holds.
    within.Bind(1, name)
        .Bind(2, int64_t{season})
        .Bind(3, value)
        .Bind(4, RankBuckets::High(bucket))
        .Bind(5, playerId);
    if (within.Step() != SQLITE_ROW) {
        error = within.Error();
        return false;
    }
    position += within.Int(0);
    return true;
}

namespace {
// The board's order is value high to low, then player id: rows are read by that key from a position,
// never by skipping rows.
const char* kTop =
    "SELECT player_id, value FROM statistics WHERE name = ?1 AND season = ?2 AND value <= ?3 AND "
    "?4 = ?4 ORDER BY value DESC, player_id LIMIT ?5";
// The same as kTop with rows to skip. It is a text of its own because it has a sixth parameter.
// "?4 = ?4" is true for whatever text is bound and lets the queries share one parameter order.
const char* kTopFrom =
    "SELECT player_id, value FROM statistics WHERE name = ?1 AND season = ?2 AND value <= ?3 AND "
    "?4 = ?4 ORDER BY value DESC, player_id LIMIT ?5 OFFSET ?6";
// Walks up the board from the player through equal values, nearest row first, so the ids run
// backwards.
const char* kTiesBefore =
    "SELECT player_id, value FROM statistics WHERE name = ?1 AND season = ?2 AND value = ?3 AND "
    "player_id < ?4 ORDER BY player_id DESC LIMIT ?5";
// Goes on upwards past the ties. Both sort keys are the reverse of the board's, which keeps the
// nearest row first when the limit cuts the list.
const char* kHigher =
    "SELECT player_id, value FROM statistics WHERE name = ?1 AND season = ?2 AND value > ?3 AND "
    "?4 = ?4 ORDER BY value, player_id DESC LIMIT ?5";
// Walks down through equal values in the board's own order.
const char* kTiesAfter =
    "SELECT player_id, value FROM statistics WHERE name = ?1 AND season = ?2 AND value = ?3 AND "
    "player_id > ?4 ORDER BY player_id LIMIT ?5";
// Goes on downwards below the ties, again nearest first.
const char* kLower =
    "SELECT player_id, value FROM statistics WHERE name = ?1 AND season = ?2 AND value < ?3 AND "
    "?4 = ?4 ORDER BY value DESC, player_id LIMIT ?5";
}  // namespace

// Reads a page of the current season from a position counted from 0. The bucket counts lead close
// to the start, then one ordered query reads the rows, and the profiles are added at the end.
bool SqliteCloudStore::GetLeaderboard(const std::string& name, int32_t start, int32_t count, double now,
                                      CloudBackend::Leaderboard& out, std::string& error) {
    std::lock_guard lock(mutex_);
    out = {};
    // Negative arguments are treated as 0. A count of 0 still returns the season and its reset
    // time.
    start = std::max(start, 0);
    count = std::max(count, 0);
    return Transaction(error, [&] {
        int32_t aggregation = 0;
        if (!CurrentSeason(name, now, out.season, aggregation, error)) return false;
        // With these values the page starts at the top: no value is above the ceiling and no row
        // is skipped.
        int64_t ceiling = std::numeric_limits<int64_t>::max(), skip = 0;
        if (start > 0) {
            // The bucket the start position falls in, from the counts; only that bucket's rows are skipped.
            Statement buckets(*this,
                              "SELECT bucket, n FROM board_counts WHERE name = ?1 AND season = ?2 AND n > 0 "
                              "ORDER BY bucket DESC");
            if (Failed(buckets, error)) return false;
            buckets.Bind(1, name).Bind(2, int64_t{out.season});
            int64_t before = 0;
            bool found = false;
            int rc;
            while ((rc = buckets.Step()) == SQLITE_ROW) {
                const int64_t n = buckets.Int(1);
                // Say the top buckets hold 3 and 5 rows and start is 4. The first gives 0 + 3, not
                // more than 4; the second gives 3 + 5, so the ceiling is that bucket's highest
                // value and 4 - 3 = 1 row is skipped. A start of 3 lands on the same bucket with
                // nothing to skip.
                if (before + n > start) {
                    ceiling = RankBuckets::High(buckets.Int(0));
                    skip = start - before;
                    found = true;
                    break;
                }
                before += n;
            }
            // Leaving the loop by break keeps the last code at SQLITE_ROW, so the code is checked
            // only when no bucket was found.
            if (!found && rc != SQLITE_DONE) {
                error = buckets.Error();
                return false;
            }
            // The start lies past the last row: the page is empty, but the call succeeds.
            if (!found) count = 0;
        }
        if (count > 0) {
            Statement s(*this, skip > 0 ? kTopFrom : kTop);
            if (Failed(s, error)) return false;
            s.Bind(1, name)
                .Bind(2, int64_t{out.season})
                .Bind(3, ceiling)
                .Bind(4, std::string())
                .Bind(5, int64_t{count});
            // Only kTopFrom has a sixth parameter to bind.
            if (skip > 0) s.Bind(6, skip);
            int rc;
            int32_t position = start;
            while ((rc = s.Step()) == SQLITE_ROW) {
                CloudBackend::LeaderboardEntry entry;
                entry.playerId = s.Text(0);
                entry.value = s.Int(1);
                entry.position = position++;
                out.entries.push_back(std::move(entry));
            }
            if (rc != SQLITE_DONE) {
                error = s.Error();
                return false;
            }
        }
        if (!NextReset(name, out.nextReset, error)) return false;
        // Filled in after the row query's handle is gone, with two small queries for each entry.
        for (auto& entry : out.entries)
            if (!ReadBoardProfile(entry, error)) return false;
        return true;
    });
}

// Reads the player's own row with up to count rows taken from each side. It starts at the player's
// value and walks outwards, so the cost of reading rows does not grow with the player's rank.
bool SqliteCloudStore::GetLeaderboardAround(const std::string& name, const std::string& playerId,
                                            int32_t count, double now, CloudBackend::Leaderboard& out,
                                            std::string& error) {
    std::lock_guard lock(mutex_);
    out = {};
    count = std::max(count, 0);
    return Transaction(error, [&] {
        int32_t aggregation = 0;
        if (!CurrentSeason(name, now, out.season, aggregation, error)) return false;
        // Read before the player's row, so that a player without one still gets the season and its
        // reset time.
        if (!NextReset(name, out.nextReset, error)) return false;
        Statement own(*this,
                      "SELECT value FROM statistics WHERE player_id = ?1 AND name = ?2 AND season = ?3");
        if (Failed(own, error)) return false;
        int rc = own.Bind(1, playerId).Bind(2, name).Bind(3, int64_t{out.season}).Step();
        // No value in this season: an empty list and success.
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) {
            error = own.Error();
            return false;
        }
        const int64_t value = own.Int(0);
        int64_t position = 0;
        if (!Position(name, out.season, value, playerId, position, error)) return false;
        std::vector<CloudBackend::LeaderboardEntry> above, below;
        if (!ReadRows(kTiesBefore, name, out.season, value, playerId, count, above, error)) return false;
        // Ties are nearer than higher values, so those fill only the room left. With a count of 5
        // and 2 ties above, up to 3 higher rows are added.
        if (static_cast<int32_t>(above.size()) < count &&
            !ReadRows(kHigher, name, out.season, value, std::string(),
                      count - static_cast<int64_t>(above.size()), above, error))
            return false;
        if (!ReadRows(kTiesAfter, name, out.season, value, playerId, count, below, error)) return false;
        // The same towards the bottom: ties with a larger id first, then lower values.
        if (static_cast<int32_t>(below.size()) < count &&
            !ReadRows(kLower, name, out.season, value, std::string(),
                      count - static_cast<int64_t>(below.size()), below, error))
            return false;
        CloudBackend::LeaderboardEntry self;
        self.playerId = playerId;
        self.value = value;
        // Both lists are ordered from the player outwards, so the one above is upside down
        // compared with the board. The position is the player's own.
        PlaceRowsAround(position, above, std::move(self), below, out.entries);
        for (auto& entry : out.entries)
            if (!ReadBoardProfile(entry, error)) return false;
        return true;
    });
}

// Adds the name, the picture address and the player's statistics to an entry whose playerId is
// already set. A player without a profile keeps both texts as they were.
bool SqliteCloudStore::ReadBoardProfile(CloudBackend::LeaderboardEntry& entry, std::string& error) {
    Statement profile(*this, "SELECT display_name, avatar_url FROM player_profiles WHERE player_id = ?1");
    if (Failed(profile, error)) return false;
    profile.Bind(1, entry.playerId);
    if (profile.Step() == SQLITE_ROW) {
        entry.displayName = profile.Text(0);
        entry.avatarUrl = profile.Text(1);
    }
    // Each statistic in the season its leaderboard is in now.
    Statement stats(*this,
                    "SELECT s.name, s.value FROM statistics s JOIN statistic_defs d "
                    "ON s.name = d.name AND s.season = d.season WHERE s.player_id = ?1");
    if (Failed(stats, error)) return false;
    stats.Bind(1, entry.playerId);
    int rc;
    while ((rc = stats.Step()) == SQLITE_ROW) entry.statistics[stats.Text(0)] = stats.Int(1);
    // The loop also ends on an error, so anything but SQLITE_DONE means the statistics are
    // incomplete.
    if (rc != SQLITE_DONE) {
        error = stats.Error();
        return false;
    }
    return true;
}

// Replaces both texts together, so a caller changing one has to pass the other again. The account
// must exist.
bool SqliteCloudStore::UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                                           const std::string& avatarUrl, std::string& error) {
    std::lock_guard lock(mutex_);
    return Transaction(error, [&] {
        if (!PlayerExists(playerId, error)) return false;
        Statement s(*this,
                    "INSERT INTO player_profiles(player_id, display_name, avatar_url) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(player_id) DO UPDATE SET display_name = excluded.display_name, "
                    "avatar_url = excluded.avatar_url");
        if (Failed(s, error)) return false;
        return s.Bind(1, playerId).Bind(2, displayName).Bind(3, avatarUrl).Run(error);
    });
}

// Starts a new season by hand. Old rows and counts are not deleted; they keep the old season
// number, which the board queries no longer ask for. A scheduled statistic then runs its full
// length from now.
bool SqliteCloudStore::ResetStatistic(const std::string& name, double now, std::string& error) {
    std::lock_guard lock(mutex_);
    return Transaction(error, [&] {
        // The count stops at the last season a 32-bit number names, as the schedule's does.
        Statement s(*this,
                    "UPDATE statistic_defs SET season = min(season + 1, 2147483647), season_start = ?1 "
                    "WHERE name = ?2");
        if (Failed(s, error)) return false;
        if (!s.Bind(1, now).Bind(2, name).Run(error)) return false;
        // SQLite counts the rows the WHERE matched, even if their values stay the same, so 0 means
        // that no such statistic exists.
        if (sqlite3_changes(db_) == 0) {
            error = "StatisticNotFound: " + name;
            return false;
        }
        return true;
    });
}

// Appends one event; the table numbers the rows itself, which keeps the order of writing even when
// two events have the same time.
bool SqliteCloudStore::WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                                        const std::string& bodyJson, double now, std::string& error) {
    std::lock_guard lock(mutex_);
    return Transaction(error, [&] {
        Statement s(*this, "INSERT INTO player_events(player_id, name, body, time) VALUES(?1, ?2, ?3, ?4)");
        if (Failed(s, error)) return false;
        s.Bind(1, playerId).Bind(2, eventName).Bind(4, now);
        // An event without a body is stored as NULL rather than as empty text, which would not be
        // valid JSON.
        if (bodyJson.empty())
            s.BindNull(3);
        else
            s.Bind(3, bodyJson);
        return s.Run(error);
    });
}

// Lists the events of all players in the order they were written. After a failure the list may be
// incomplete.
bool SqliteCloudStore::ReadPlayerEvents(std::vector<StoredEvent>& out, std::string& error) {
    std::lock_guard lock(mutex_);
    out.clear();
    Statement s(*this, "SELECT player_id, name, body, time FROM player_events ORDER BY id");
    if (Failed(s, error)) return false;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) out.push_back({s.Text(0), s.Text(1), s.Text(2), s.Real(3)});
    if (rc != SQLITE_DONE) {
        error = s.Error();
        return false;
    }
    return true;
}

// Returns SQLite's verdict: "ok" for a sound database, otherwise the first problem found or the
// error that stopped the check.
std::string SqliteCloudStore::IntegrityCheck() {
    std::lock_guard lock(mutex_);
    Statement s(*this, "PRAGMA integrity_check");
    // Step answers SQLITE_ERROR for a statement that could not be prepared, so no separate check
    // is needed before it.
    if (s.Step() != SQLITE_ROW) return s.Error();
    return s.Text(0);
}

}  // namespace Platform
