/*
 * Sends the logged-in player's statistics, profile and season definitions to the cloud backend and
 * turns its boards into the service's own rows. A request first passes Ready, which yields the
 * backend or answers the error. The backend call then gets its handlers wrapped, by Reporting for
 * errors and by Answering for boards. Callers reach all this through Instance, which prefers an
 * installed replacement to the built-in object.
 */
#include "core/services/PlayfabLeaderboardService.h"

#include <map>

#include "core/services/PlayfabManager.h"
#include "platform/services/CloudBackend.h"

namespace Vantu::Framework::PlatformServices::Leaderboards {

using Platform::CloudBackend;

namespace {
// The one slot that SetInstance writes and Instance reads; null means that no replacement is
// installed.
ILeaderboardService*& Installed() {
    static ILeaderboardService* service = nullptr;
    return service;
}

// The backend when a player is logged in; otherwise the error is answered and nothing is returned.
CloudBackend* Ready(const ILeaderboardService::ErrorCallback& onError) {
    CloudBackend* backend = CloudBackend::Current();
    // Both are needed, since a backend can be present before any player has logged in.
    if (backend && !Playfab::PlayfabManager::PlayfabId.empty()) return backend;
    // Runs inside the request itself, so the caller can get its error before its own call returns.
    if (onError) onError(PlayfabLeaderboardService::NO_LOGIN, "player \"\", backend none");
    return nullptr;
}

// Hands on the backend's message unchanged, plus a detail text for the log: "GetLeaderboard",
// player "P1" and message "timeout" give "GetLeaderboard failed for player P1: timeout". The
// player is read when the answer comes, not when the request was sent.
CloudBackend::ErrorCallback Reporting(ILeaderboardService::ErrorCallback onError, std::string call) {
    return [onError = std::move(onError), call = std::move(call)](const std::string& message) {
        if (onError)
            onError(message,
                    call + " failed for player " + Playfab::PlayfabManager::PlayfabId + ": " + message);
    };
}
// The backend's board as the service's rows.
CloudBackend::LeaderboardCallback Answering(ILeaderboardService::ResultCallback onSuccess) {
    return [onSuccess = std::move(onSuccess)](const CloudBackend::Leaderboard& board) {
        LeaderboardResult result;
        result.nextReset = board.nextReset;
        // Rows keep the backend's order. The braces below fill a row by position, so the order of
        // the fields there must follow the row type.
        for (const auto& entry : board.entries)
            result.rows.push_back({entry.position, entry.playerId, entry.displayName, entry.avatarUrl,
                                   entry.value, entry.statistics});
        if (onSuccess) onSuccess(result);
    };
}
}  // namespace

ILeaderboardService& PlayfabLeaderboardService::Instance() {
    static PlayfabLeaderboardService own;
    // Looked up at each call: a replacement counts from the next Instance() on, while references
    // handed out earlier still lead to the former object.
    return Installed() ? *Installed() : own;
}

void PlayfabLeaderboardService::SetInstance(ILeaderboardService* service) {
    // The pointer is not owned. Whoever installs a service keeps it alive and passes null before
    // destroying it, which brings the built-in one back.
    Installed() = service;
}

void PlayfabLeaderboardService::UpdatePlayerStatistics(
    const std::vector<std::pair<std::string, int64_t>>& statistics, DoneCallback onSuccess,
    ErrorCallback onError) {
    // The same request with an empty replay map, so both forms share one path.
    UpdatePlayerStatistics(statistics, {}, std::move(onSuccess), std::move(onError));
}

void PlayfabLeaderboardService::UpdatePlayerStatistics(
    const std::vector<std::pair<std::string, int64_t>>& statistics,
    const std::map<std::string, std::string>& replays, DoneCallback onSuccess, ErrorCallback onError) {
    CloudBackend* backend = Ready(onError);
    if (!backend) return;
    // The map holds one value per name, so a statistic listed twice reaches the backend once.
    std::map<std::string, int64_t> values(statistics.begin(), statistics.end());
    backend->UpdateStatistics(Playfab::PlayfabManager::PlayfabId, values, replays, std::move(onSuccess),
                              Reporting(std::move(onError), "UpdatePlayerStatistics"));
}

void PlayfabLeaderboardService::GetLeaderboard(const std::string& statistic, int32_t maxCount,
                                               ResultCallback onSuccess, ErrorCallback onError) {
    CloudBackend* backend = Ready(onError);
    if (!backend) return;
    backend->GetLeaderboard(statistic, 0, maxCount, Answering(std::move(onSuccess)),
                            Reporting(std::move(onError), "GetLeaderboard"));
}

void PlayfabLeaderboardService::GetLeaderboardAroundPlayer(const std::string& statistic, int32_t count,
                                                           ResultCallback onSuccess, ErrorCallback onError) {
    CloudBackend* backend = Ready(onError);
    if (!backend) return;
    // The identifier that Ready has just found not empty picks the player whose surroundings are
    // asked for.
    backend->GetLeaderboardAround(statistic, Playfab::PlayfabManager::PlayfabId, count,
                                  Answering(std::move(onSuccess)),
                                  Reporting(std::move(onError), "GetLeaderboardAroundPlayer"));
}

void PlayfabLeaderboardService::UpdateDisplayName(const std::string& displayName,
                                                  const std::string& avatarUrl, DoneCallback onSuccess,
                                                  ErrorCallback onError) {
    CloudBackend* backend = Ready(onError);
    if (!backend) return;
    backend->UpdatePlayerProfile(Playfab::PlayfabManager::PlayfabId, displayName, avatarUrl,
                                 std::move(onSuccess), Reporting(std::move(onError), "UpdateDisplayName"));
}

void PlayfabLeaderboardService::DefineSeason(const std::string& statistic, double seasonSeconds,
                                             DoneCallback onSuccess, ErrorCallback onError) {
    CloudBackend* backend = Ready(onError);
    if (!backend) return;
    // The way values are combined is fixed to Last for seasons defined here; a caller chooses only
    // the statistic and the length.
    backend->DefineStatistic(statistic, CloudBackend::Aggregation::Last, seasonSeconds, std::move(onSuccess),
                             Reporting(std::move(onError), "DefineSeason"));
}

}  // namespace Vantu::Framework::PlatformServices::Leaderboards
