#pragma once
// The cloud game backend as the game sees it: player accounts found by a device identifier or a social
// identity, a per-player key-value store whose values carry versions, the server's clock, player
// statistics with leaderboards that start a new season on a schedule, and player events.
//
// Every call answers on the main thread in a later frame, never before it returns: onSuccess with the
// answer, or onError with the backend's message. The host installs one backend with SetCurrent.
//
// How a large networked game backend fits these calls one to one:
//   LoginWithDevice        device (custom id) authentication with "create when missing"; the answer is the
//                          backend's player id, and whether the account was made now.
//   LoginWithSocial        social authentication: the provider's access token is checked by the backend
//                          against the provider, then mapped to the player linked to that social identity.
//   LinkSocial             linking an identity to the logged-in account; `force` moves an identity that
//                          is linked to another player (the networked backends' "force link" flag).
//   ReadUserData           reading storage objects of the player (all, or the listed keys); each value
//                          comes back with its version.
//   UpdateUserData         writing storage objects; a key given with an expected version is written only
//                          while the stored version still is that one (optimistic writes), else the call
//                          fails with VERSION_CONFLICT and nothing is written.
//   GetServerTime          the server's clock, in Unix seconds.
//   UpdateStatistics       player statistics; each statistic is aggregated (best, last or sum) into the
//                          current season of its leaderboard.
//   GetLeaderboard         the top of a leaderboard's current season; seasons end on a reset schedule
//                          (DefineStatistic) or when reset by the operator (ResetStatistic).
//   UpdatePlayerProfile    the player's display name and avatar address, shown with leaderboard entries.
//   WritePlayerEvent       the player-event stream of the backend's analytics.
// Nothing of the game changes when the backend does: only the host's SetCurrent does.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class CloudBackend {
public:
    static constexpr const char* VERSION_CONFLICT = "VERSION_CONFLICT";

    using ErrorCallback = std::function<void(const std::string& message)>;
    using DoneCallback = std::function<void()>;

    struct LoginResult {
        std::string playerId;
        bool newlyCreated = false;
    };
    using LoginCallback = std::function<void(const LoginResult&)>;

    struct UserDataRecord {
        std::string value;
        int64_t version = 0;  // 1 for the first write of a key, one more for every later one
    };
    using UserData = std::map<std::string, UserDataRecord>;
    using UserDataCallback = std::function<void(const UserData&)>;

    struct Write {
        std::string value;
        std::optional<int64_t> expectedVersion;  // none: last writer wins; 0: only when the key is absent
    };
    using Writes = std::map<std::string, Write>;
    // The versions the keys have after the write.
    using WriteCallback = std::function<void(const std::map<std::string, int64_t>& versions)>;

    enum class Aggregation : int32_t { Best = 0, Last = 1, Sum = 2 };
    struct LeaderboardEntry {
        std::string playerId;
        int64_t value = 0;
        int32_t position = 0;  // 0 for the first place
        // The player's profile as the board shows it: the name and picture address the player
        // published (empty when none), and the player's other statistics in their current seasons.
        std::string displayName;
        std::string avatarUrl;
        std::map<std::string, int64_t> statistics;
    };
    struct Leaderboard {
        int32_t season = 0;
        std::vector<LeaderboardEntry> entries;
        double nextReset = 0;  // Unix seconds the current season ends; 0: it never ends by itself
    };
    using LeaderboardCallback = std::function<void(const Leaderboard&)>;

    virtual ~CloudBackend() = default;

    virtual void LoginWithDevice(const std::string& deviceId, bool createAccount, LoginCallback onSuccess,
                                 ErrorCallback onError) = 0;
    // `provider` names the social service ("facebook", "games"); `token` is that service's token.
    virtual void LoginWithSocial(const std::string& provider, const std::string& token, bool createAccount,
                                 LoginCallback onSuccess, ErrorCallback onError) = 0;
    virtual void LinkSocial(const std::string& playerId, const std::string& provider,
                            const std::string& token, bool force, DoneCallback onSuccess,
                            ErrorCallback onError) = 0;

    // keys empty: every key of the player.
    virtual void ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                              UserDataCallback onSuccess, ErrorCallback onError) = 0;
    virtual void UpdateUserData(const std::string& playerId, const Writes& writes, WriteCallback onSuccess,
                                ErrorCallback onError) = 0;

    virtual void GetServerTime(std::function<void(double unixSeconds)> onSuccess, ErrorCallback onError) = 0;

    // resetSeconds 0: the season never ends by itself.
    virtual void DefineStatistic(const std::string& name, Aggregation aggregation, double resetSeconds,
                                 DoneCallback onSuccess, ErrorCallback onError) = 0;
    virtual void UpdateStatistics(const std::string& playerId, const std::map<std::string, int64_t>& values,
                                  DoneCallback onSuccess, ErrorCallback onError) = 0;
    // The same with the replays of the runs that made some of the values (statistic name → the replay
    // file's bytes): a service that proves scores ranks a song's score only with its replay. A backend
    // that proves nothing posts the values alone.
    virtual void UpdateStatistics(const std::string& playerId, const std::map<std::string, int64_t>& values,
                                  const std::map<std::string, std::string>& replays, DoneCallback onSuccess,
                                  ErrorCallback onError) {
        (void)replays;
        UpdateStatistics(playerId, values, std::move(onSuccess), std::move(onError));
    }
    virtual void GetLeaderboard(const std::string& name, int32_t start, int32_t count,
                                LeaderboardCallback onSuccess, ErrorCallback onError) = 0;
    virtual void ResetStatistic(const std::string& name, DoneCallback onSuccess, ErrorCallback onError) = 0;
    // The rows round a player on a board's current season: up to `count` above, the player's, up to
    // `count` below (none when the player has no value there). A backend without it answers an error.
    virtual void GetLeaderboardAround(const std::string& name, const std::string& playerId, int32_t count,
                                      LeaderboardCallback onSuccess, ErrorCallback onError) {
        (void)name, (void)playerId, (void)count, (void)onSuccess;
        if (onError) onError("NotSupported: this backend has no rows round a player");
    }
    // The name and picture address leaderboards show for the player (the backends' display name).
    virtual void UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                                     const std::string& avatarUrl, DoneCallback onSuccess,
                                     ErrorCallback onError) = 0;

    // bodyJson empty: an event without a body.
    virtual void WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                                  const std::string& bodyJson, DoneCallback onSuccess,
                                  ErrorCallback onError) = 0;

    // Who answers the token of a social provider: the provider's own check, the social identity's id
    // when the token is good. The backend refuses social calls of a provider with no check.
    using TokenCheck = std::function<std::optional<std::string>(const std::string& token)>;
    virtual void SetTokenCheck(const std::string& provider, TokenCheck check) = 0;

    // The installed backend; null until the host installs one.
    static CloudBackend* Current();
    static void SetCurrent(CloudBackend* backend);
};

}  // namespace Platform
