#pragma once
// The cloud game backend's data on this machine: one SQLite database in its own folder. Accounts are
// found by a device identifier or a social identity and made when missing; user data is kept by key
// with a version per value; statistics are kept per leaderboard season, shown on the boards with the
// name and picture address each player published. Every call is one statement
// or one transaction with bound parameters (the database runs in WAL mode), so a process killed at
// any point leaves the state of before or after each call. Several stores (several game processes)
// may open one folder at once: they are several devices of the same backend.
//
// Calls answer at once; LocalCloudBackend puts them on the frame loop like a networked backend.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/CloudBackend.h"

struct sqlite3;

namespace Platform {

class WalCheckpointer;

class SqliteCloudStore {
public:
    static constexpr const char* FILE_NAME = "cloud.sqlite";

    // A database file that cannot be read is moved aside to this name (or "...-2", "-3", ...).
    static constexpr const char* UNREADABLE_PREFIX = "cloud.sqlite.unreadable";

    // Opens (or makes) the database in `folder`; null and *error on failure. A file there that is not
    // a database, or a damaged one, is moved aside and a new database made.
    static std::unique_ptr<SqliteCloudStore> Open(const std::filesystem::path& folder,
                                                  std::string* error = nullptr);
    ~SqliteCloudStore();
    SqliteCloudStore(const SqliteCloudStore&) = delete;
    SqliteCloudStore& operator=(const SqliteCloudStore&) = delete;

    // Each gives false and a message in `error` on failure.
    bool LoginWithDevice(const std::string& deviceId, bool create, CloudBackend::LoginResult& out,
                         std::string& error);
    bool LoginWithSocial(const std::string& provider, const std::string& socialId, bool create,
                         CloudBackend::LoginResult& out, std::string& error);
    bool LinkSocial(const std::string& playerId, const std::string& provider, const std::string& socialId,
                    bool force, std::string& error);
    bool ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                      CloudBackend::UserData& out, std::string& error);
    bool UpdateUserData(const std::string& playerId, const CloudBackend::Writes& writes,
                        std::map<std::string, int64_t>& versions, std::string& error);
    bool DefineStatistic(const std::string& name, CloudBackend::Aggregation aggregation, double resetSeconds,
                         double now, std::string& error);
    bool UpdateStatistics(const std::string& playerId, const std::map<std::string, int64_t>& values,
                          double now, std::string& error);
    bool GetLeaderboard(const std::string& name, int32_t start, int32_t count, double now,
                        CloudBackend::Leaderboard& out, std::string& error);
    bool ResetStatistic(const std::string& name, double now, std::string& error);
    bool UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                             const std::string& avatarUrl, std::string& error);
    bool WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                          const std::string& bodyJson, double now, std::string& error);
    // Events in the order written (for the tools and tests that read the stream back).
    struct StoredEvent {
        std::string playerId, name, body;
        double time = 0;
    };
    bool ReadPlayerEvents(std::vector<StoredEvent>& out, std::string& error);

    // "ok" when SQLite finds the file sound.
    std::string IntegrityCheck();
    const std::filesystem::path& path() const { return path_; }

private:
    SqliteCloudStore(sqlite3* db, std::filesystem::path path);
    // *unreadable: the failure was a file that is not a sound database.
    static std::unique_ptr<SqliteCloudStore> OpenFile(const std::filesystem::path& file, std::string* error,
                                                      bool* unreadable);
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
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace Platform
