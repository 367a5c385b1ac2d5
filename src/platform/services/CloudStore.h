#pragma once
// Where the cloud calls keep their data: accounts, user data by key with versions, statistics per
// leaderboard season with the players' published profiles, and player events. The embedded backend
// keeps one on this machine; the cloud service keeps one for every player, on SQLite (one file, one
// machine) or PostgreSQL (any number of service processes over one database). Every implementation
// answers the same contract (tests/cloud runs it against each).
//
// Each call answers at once, gives false and a message in `error` on failure, and leaves the state of
// before or after the call, never a part of it. Messages start with the error's name, as a networked
// backend's do ("AccountNotFound: ...", "VERSION_CONFLICT: ...", "StatisticNotFound: ...").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/services/CloudBackend.h"

namespace Platform {

// The rows round a player in board order, as both stores read them: `above` nearest first, the
// player's own row at `position`, then `below` nearest first; each row is given its place.
inline void PlaceRowsAround(int64_t position, std::vector<CloudBackend::LeaderboardEntry>& above,
                            CloudBackend::LeaderboardEntry self,
                            std::vector<CloudBackend::LeaderboardEntry>& below,
                            std::vector<CloudBackend::LeaderboardEntry>& out) {
    int64_t at = position - static_cast<int64_t>(above.size());
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        it->position = static_cast<int32_t>(at++);
        out.push_back(std::move(*it));
    }
    self.position = static_cast<int32_t>(at++);
    out.push_back(std::move(self));
    for (auto& entry : below) {
        entry.position = static_cast<int32_t>(at++);
        out.push_back(std::move(entry));
    }
}

class CloudStore {
public:
    virtual ~CloudStore() = default;

    virtual bool LoginWithDevice(const std::string& deviceId, bool create, CloudBackend::LoginResult& out,
                                 std::string& error) = 0;
    virtual bool LoginWithSocial(const std::string& provider, const std::string& socialId, bool create,
                                 CloudBackend::LoginResult& out, std::string& error) = 0;
    virtual bool LinkSocial(const std::string& playerId, const std::string& provider,
                            const std::string& socialId, bool force, std::string& error) = 0;
    // keys empty: every key of the player.
    virtual bool ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                              CloudBackend::UserData& out, std::string& error) = 0;
    virtual bool UpdateUserData(const std::string& playerId, const CloudBackend::Writes& writes,
                                std::map<std::string, int64_t>& versions, std::string& error) = 0;
    virtual bool DefineStatistic(const std::string& name, CloudBackend::Aggregation aggregation,
                                 double resetSeconds, double now, std::string& error) = 0;
    // Whether a statistic has a definition; false (and no error) when it has none.
    virtual bool StatisticDefined(const std::string& name, bool& defined, std::string& error) = 0;
    virtual bool UpdateStatistics(const std::string& playerId, const std::map<std::string, int64_t>& values,
                                  double now, std::string& error) = 0;
    // Positions start..start+count-1 of the current season (0 is the first place).
    virtual bool GetLeaderboard(const std::string& name, int32_t start, int32_t count, double now,
                                CloudBackend::Leaderboard& out, std::string& error) = 0;
    // The rows round a player: up to `count` above, the player's own, up to `count` below; no entries
    // when the player has no value in the current season.
    virtual bool GetLeaderboardAround(const std::string& name, const std::string& playerId, int32_t count,
                                      double now, CloudBackend::Leaderboard& out, std::string& error) = 0;
    virtual bool ResetStatistic(const std::string& name, double now, std::string& error) = 0;
    virtual bool UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                                     const std::string& avatarUrl, std::string& error) = 0;
    virtual bool WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                                  const std::string& bodyJson, double now, std::string& error) = 0;

    struct StoredEvent {
        std::string playerId, name, body;
        double time = 0;
    };
    // Events in the order written (for the tools and tests that read the stream back).
    virtual bool ReadPlayerEvents(std::vector<StoredEvent>& out, std::string& error) = 0;
};

}  // namespace Platform
