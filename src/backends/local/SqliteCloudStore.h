#pragma once
// The cloud game backend's data on this machine: one SQLite database in its own folder. Accounts are
// found by a device identifier or a social identity and made when missing; user data is kept by key
// with a version per value; statistics are kept per leaderboard season, shown on the boards with the
// name and picture address each player published. Every call is one statement
// or one transaction with bound parameters (the database runs in WAL mode), so a process killed at
// any point leaves the state of before or after each call. Several stores (several game processes)
// may open one folder at once: they are several devices of the same backend.
//
// Calls answer at once; LocalCloudBackend puts them on the frame loop like a networked backend. The
// cloud service keeps every player in one of these too; its calls come from several threads, one at a
// time (each call holds the store's lock). Statements are prepared once per store and kept.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/CloudBackend.h"
#include "platform/services/CloudStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

class WalCheckpointer;

class SqliteCloudStore : public CloudStore {
public:
    static constexpr const char* FILE_NAME = "cloud.sqlite";

    // A database file that cannot be read is moved aside to this name (or "...-2", "-3", ...).
    static constexpr const char* UNREADABLE_PREFIX = "cloud.sqlite.unreadable";

    // Opens (or makes) the database in `folder`; null and *error on failure. A file there that is not
    // a database, or a damaged one, is moved aside and a new database made.
    static std::unique_ptr<SqliteCloudStore> Open(const std::filesystem::path& folder,
                                                  std::string* error = nullptr);
    struct Options {
        // The game's own store: its connection never syncs on the frame and a checkpointer thread folds
        // the log with syncs (see OpenFile); a commit survives the process dying, a power cut takes back
        // only the commits since the last fold. Off (the service's choice): synchronous=NORMAL in WAL
        // mode, the same bargain without the thread, for a server that answers on many threads.
        bool fullSync = true;
    };
    // Opens (or makes) the database file itself, with the same moving aside of a damaged file.
    static std::unique_ptr<SqliteCloudStore> OpenFile(const std::filesystem::path& file, Options options,
                                                      std::string* error = nullptr);
    ~SqliteCloudStore() override;
    SqliteCloudStore(const SqliteCloudStore&) = delete;
    SqliteCloudStore& operator=(const SqliteCloudStore&) = delete;

    // Each gives false and a message in `error` on failure (see CloudStore).
    bool LoginWithDevice(const std::string& deviceId, bool create, CloudBackend::LoginResult& out,
                         std::string& error) override;
    bool LoginWithSocial(const std::string& provider, const std::string& socialId, bool create,
                         CloudBackend::LoginResult& out, std::string& error) override;
    bool LinkSocial(const std::string& playerId, const std::string& provider, const std::string& socialId,
                    bool force, std::string& error) override;
    bool ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                      CloudBackend::UserData& out, std::string& error) override;
    bool UpdateUserData(const std::string& playerId, const CloudBackend::Writes& writes,
                        std::map<std::string, int64_t>& versions, std::string& error) override;
    bool DefineStatistic(const std::string& name, CloudBackend::Aggregation aggregation, double resetSeconds,
                         double now, std::string& error) override;
    bool StatisticDefined(const std::string& name, bool& defined, std::string& error) override;
    bool UpdateStatistics(const std::string& playerId, const std::map<std::string, int64_t>& values,
                          double now, std::string& error) override;
    bool GetLeaderboard(const std::string& name, int32_t start, int32_t count, double now,
                        CloudBackend::Leaderboard& out, std::string& error) override;
    bool GetLeaderboardAround(const std::string& name, const std::string& playerId, int32_t count, double now,
                              CloudBackend::Leaderboard& out, std::string& error) override;
    bool ResetStatistic(const std::string& name, double now, std::string& error) override;
    bool UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                             const std::string& avatarUrl, std::string& error) override;
    bool WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                          const std::string& bodyJson, double now, std::string& error) override;
    bool ReadPlayerEvents(std::vector<StoredEvent>& out, std::string& error) override;

    // "ok" when SQLite finds the file sound.
    std::string IntegrityCheck();
    const std::filesystem::path& path() const { return path_; }

private:
    friend class CachedStatement;
    SqliteCloudStore(sqlite3* db, std::filesystem::path path);
    // *unreadable: the failure was a file that is not a sound database.
    static std::unique_ptr<SqliteCloudStore> OpenOnce(const std::filesystem::path& file, Options options,
                                                      std::string* error, bool* unreadable);
    // The statement of this text, prepared on first use and kept; null when it does not prepare.
    sqlite3_stmt* Prepared(const char* sql);
    // The board's season and the player's row in it are read; entries filled from the position on.
    bool ReadRows(const char* sql, const std::string& name, int32_t season, int64_t a, const std::string& b,
                  int64_t limit, std::vector<CloudBackend::LeaderboardEntry>& rows, std::string& error);
    // The number of rows before (value, playerId) on the board's season.
    bool Position(const std::string& name, int32_t season, int64_t value, const std::string& playerId,
                  int64_t& position, std::string& error);
    bool AddToBucket(const std::string& name, int32_t season, int64_t bucket, int64_t delta,
                     std::string& error);
    bool NextReset(const std::string& name, double& nextReset, std::string& error);
    bool Exec(const char* sql, std::string& error);
    // Runs body inside one immediate transaction; rolled back when body gives false.
    bool Transaction(std::string& error, const std::function<bool()>& body);
    bool PlayerExists(const std::string& playerId, std::string& error);
    bool NewPlayer(double now, std::string& playerId, std::string& error);
    // Moves the statistic's season on when its schedule says so; false when it is unknown.
    // The entry's published name and picture, and the player's statistics in their current seasons.
    bool ReadBoardProfile(CloudBackend::LeaderboardEntry& entry, std::string& error);
    bool CurrentSeason(const std::string& name, double now, int32_t& season, int32_t& aggregation,
                       std::string& error);

    sqlite3* db_;
    std::filesystem::path path_;
    std::recursive_mutex mutex_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
    std::unique_ptr<WalCheckpointer> checkpointer_;  // the game's own store only (fullSync)
};

}  // namespace Platform
