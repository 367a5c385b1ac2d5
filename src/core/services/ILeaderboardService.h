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
    virtual void GetLeaderboard(const std::string& statistic, int32_t maxCount, ResultCallback onSuccess,
                                ErrorCallback onError) = 0;
    virtual void UpdateDisplayName(const std::string& displayName, const std::string& avatarUrl,
                                   DoneCallback onSuccess, ErrorCallback onError) = 0;
    // The season length of a statistic, kept by the backend; the embedded backend learns it from the game.
    virtual void DefineSeason(const std::string& statistic, double seasonSeconds, DoneCallback onSuccess,
                              ErrorCallback onError) = 0;
};

}  // namespace Vantu::Framework::PlatformServices::Leaderboards
