#pragma once
// Player statistics and the leaderboards made of them, on the cloud game backend. Answers come on the
// main thread in a later frame; a failure gives the backend's message and a report for the log.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/services/IService.h"

namespace Vantu::Framework::PlatformServices::Leaderboards {

struct LeaderboardRow {
    int32_t position = 0;  // 0 for the first place
    std::string playerId;
    std::string displayName;
    std::string avatarUrl;
    int64_t value = 0;
    std::map<std::string, int64_t> statistics;  // the player's other statistics
};

struct LeaderboardResult {
    std::vector<LeaderboardRow> rows;
    double nextReset = 0;  // Unix seconds (UTC) the season ends; 0 when it never does
};

class ILeaderboardService : public IService {
public:
    using DoneCallback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string& message, const std::string& report)>;
    using ResultCallback = std::function<void(const LeaderboardResult&)>;

    virtual void UpdatePlayerStatistics(const std::vector<std::pair<std::string, int64_t>>& statistics,
                                        DoneCallback onSuccess, ErrorCallback onError) = 0;
    // The same with the replays of the runs that made some of the values (statistic name → replay
    // file): a backend that proves scores ranks a song's score only with its replay.
    virtual void UpdatePlayerStatistics(const std::vector<std::pair<std::string, int64_t>>& statistics,
                                        const std::map<std::string, std::string>& replays,
                                        DoneCallback onSuccess, ErrorCallback onError) {
        (void)replays;
        UpdatePlayerStatistics(statistics, std::move(onSuccess), std::move(onError));
    }
    virtual void GetLeaderboard(const std::string& statistic, int32_t maxCount, ResultCallback onSuccess,
                                ErrorCallback onError) = 0;
    // The rows round the logged-in player on a statistic's current season: up to `count` above, the
    // player's, up to `count` below. A backend without it answers an error.
    virtual void GetLeaderboardAroundPlayer(const std::string& statistic, int32_t count,
                                            ResultCallback onSuccess, ErrorCallback onError) {
        (void)statistic, (void)count, (void)onSuccess;
        if (onError) onError("NotSupported", "this leaderboard service has no rows round the player");
    }
    virtual void UpdateDisplayName(const std::string& displayName, const std::string& avatarUrl,
                                   DoneCallback onSuccess, ErrorCallback onError) = 0;
    // The season length of a statistic, kept by the backend; the embedded backend learns it from the game.
    virtual void DefineSeason(const std::string& statistic, double seasonSeconds, DoneCallback onSuccess,
                              ErrorCallback onError) = 0;
};

}  // namespace Vantu::Framework::PlatformServices::Leaderboards
