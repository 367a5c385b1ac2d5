#pragma once
// The browser build's cloud store under the desktop store's name and calls, so the embedded backend
// (LocalCloudBackend) compiles unchanged: there is no SQLite for the browser here. The data is held
// in memory and written whole after every change, to "cloud.json" in its folder (a temporary name
// renamed into place; the players' events go to "cloud-events.jsonl" beside it), which the page keeps in
// IndexedDB. One page is one device: no other process shares the file, so the desktop's transactions need no
// counterpart beyond writing only what a call finished. The rules are the desktop store's: accounts by device
// and social identity, user data by key with a version per value, statistics per season with their schedules,
// profiles, events.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/CloudBackend.h"

namespace Platform {

class SqliteCloudStore {
public:
    static constexpr const char* FILE_NAME = "cloud.json";

    static std::unique_ptr<SqliteCloudStore> Open(const std::filesystem::path& folder,
                                                  std::string* error = nullptr);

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
    // The player's row with up to `count` rows above and below it; no rows when the player has none.
    bool GetLeaderboardAround(const std::string& name, const std::string& playerId, int32_t count, double now,
                              CloudBackend::Leaderboard& out, std::string& error);
    bool ResetStatistic(const std::string& name, double now, std::string& error);
    bool UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                             const std::string& avatarUrl, std::string& error);
    bool WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                          const std::string& bodyJson, double now, std::string& error);
    struct StoredEvent {
        std::string playerId, name, body;
        double time = 0;
    };
    bool ReadPlayerEvents(std::vector<StoredEvent>& out, std::string& error);
    std::string IntegrityCheck() { return "ok"; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::vector<std::pair<int64_t, std::string>> SortedRows(const std::string& name, int32_t season) const;
    CloudBackend::LeaderboardEntry EntryOf(const std::pair<int64_t, std::string>& row, size_t position);
    struct Statistic {
        int32_t aggregation = 0;
        double resetSeconds = 0;
        int32_t season = 0;
        double seasonStart = 0;
    };
    struct Data {
        std::map<std::string, double> accounts;  // player id → created
        std::map<std::string, std::string> deviceLogins;
        std::map<std::string, std::string> socialLogins;  // "provider\nsocial id" → player id
        std::map<std::string, std::map<std::string, CloudBackend::UserDataRecord>> userData;
        std::map<std::string, Statistic> statistics;
        // player → statistic → season → value
        std::map<std::string, std::map<std::string, std::map<int32_t, int64_t>>> values;
        std::map<std::string, std::pair<std::string, std::string>> profiles;
    };
    explicit SqliteCloudStore(std::filesystem::path path) : path_(std::move(path)) {}
    bool Save(std::string& error);
    bool Load(std::string& error);
    bool PlayerExists(const std::string& playerId, std::string& error) const;
    std::string NewPlayer(double now);
    bool CurrentSeason(const std::string& name, double now, int32_t& season, int32_t& aggregation,
                       std::string& error);

    std::filesystem::path path_;
    Data data_;
    // Events are appended to a file of their own, one JSON line each, rather than rewritten.
    std::filesystem::path eventsPath_;
};

}  // namespace Platform
