#pragma once
// Statistics and leaderboards of the logged-in player on the installed cloud backend. Without a
// logged-in player or a backend every call fails at once with a message saying so.
#include "core/services/ILeaderboardService.h"

namespace Vantu::Framework::PlatformServices::Leaderboards {

class PlayfabLeaderboardService : public ILeaderboardService {
public:
    static constexpr const char* NO_LOGIN = "NotAuthenticated: no player is logged in to the cloud backend";

    // The one the game uses unless a test installs its own.
    static ILeaderboardService& Instance();
    static void SetInstance(ILeaderboardService* service);

    void UpdatePlayerStatistics(const std::vector<std::pair<std::string, int64_t>>& statistics,
                                DoneCallback onSuccess, ErrorCallback onError) override;
    void UpdatePlayerStatistics(const std::vector<std::pair<std::string, int64_t>>& statistics,
                                const std::map<std::string, std::string>& replays, DoneCallback onSuccess,
                                ErrorCallback onError) override;
    void GetLeaderboard(const std::string& statistic, int32_t maxCount, ResultCallback onSuccess,
                        ErrorCallback onError) override;
    void GetLeaderboardAroundPlayer(const std::string& statistic, int32_t count, ResultCallback onSuccess,
                                    ErrorCallback onError) override;
    void UpdateDisplayName(const std::string& displayName, const std::string& avatarUrl,
                           DoneCallback onSuccess, ErrorCallback onError) override;
    void DefineSeason(const std::string& statistic, double seasonSeconds, DoneCallback onSuccess,
                      ErrorCallback onError) override;
};

}  // namespace Vantu::Framework::PlatformServices::Leaderboards
