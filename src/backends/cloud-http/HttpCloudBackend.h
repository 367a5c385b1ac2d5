#pragma once
// The game's cloud backend over HTTP: every call of CloudBackend sent to a `muvra-cloud` service
// (--cloud URL, or "cloudURL" in the configuration). Calls go out in the order made, one at a time, on
// a thread of their own (curl); each answer is handed to its callback on the main thread in a later
// frame, as the embedded backend's are. A login keeps the service's session token, which every later
// call carries; a token the service no longer takes (expired, a restarted service with a new secret)
// is renewed once by logging in again the same way. A service that cannot be reached answers
// UNREACHABLE_MESSAGE, so the game plays on its device record and uploads later.
//
// Social logins: the provider's token is checked here by the provider's check (SetTokenCheck, the
// stand-in on this machine); with a provider key the identity it vouches for is sent signed by that key
// ("ID.MAC"), which the service checks with the same key. Without a key the provider's own token is sent.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/World.h"
#include "platform/services/CloudBackend.h"

namespace Platform {

class HttpCloudBackend : public CloudBackend, private FrameSystem {
public:
    static constexpr const char* UNREACHABLE_MESSAGE =
        "ServiceUnavailable: the cloud service cannot be reached";

    // baseUrl: "http://127.0.0.1:8090/" (a trailing slash or none). The World must outlive this.
    HttpCloudBackend(World& world, std::string baseUrl, std::string providerKey = {});
    ~HttpCloudBackend() override;
    HttpCloudBackend(const HttpCloudBackend&) = delete;
    HttpCloudBackend& operator=(const HttpCloudBackend&) = delete;

    // Calls sent and not answered yet (tests step frames until none).
    size_t pendingCount() const;
    void GetLeaderboardAround(const std::string& name, const std::string& playerId, int32_t count,
                              LeaderboardCallback onSuccess, ErrorCallback onError) override;

    void LoginWithDevice(const std::string& deviceId, bool createAccount, LoginCallback onSuccess,
                         ErrorCallback onError) override;
    void LoginWithSocial(const std::string& provider, const std::string& token, bool createAccount,
                         LoginCallback onSuccess, ErrorCallback onError) override;
    void LinkSocial(const std::string& playerId, const std::string& provider, const std::string& token,
                    bool force, DoneCallback onSuccess, ErrorCallback onError) override;
    void ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                      UserDataCallback onSuccess, ErrorCallback onError) override;
    void UpdateUserData(const std::string& playerId, const Writes& writes, WriteCallback onSuccess,
                        ErrorCallback onError) override;
    void GetServerTime(std::function<void(double)> onSuccess, ErrorCallback onError) override;
    void DefineStatistic(const std::string& name, Aggregation aggregation, double resetSeconds,
                         DoneCallback onSuccess, ErrorCallback onError) override;
    void UpdateStatistics(const std::string& playerId, const std::map<std::string, int64_t>& values,
                          DoneCallback onSuccess, ErrorCallback onError) override;
    void UpdateStatistics(const std::string& playerId, const std::map<std::string, int64_t>& values,
                          const std::map<std::string, std::string>& replays, DoneCallback onSuccess,
                          ErrorCallback onError) override;
    void GetLeaderboard(const std::string& name, int32_t start, int32_t count, LeaderboardCallback onSuccess,
                        ErrorCallback onError) override;
    void ResetStatistic(const std::string& name, DoneCallback onSuccess, ErrorCallback onError) override;
    void UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                             const std::string& avatarUrl, DoneCallback onSuccess,
                             ErrorCallback onError) override;
    void WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                          const std::string& bodyJson, DoneCallback onSuccess,
                          ErrorCallback onError) override;
    void SetTokenCheck(const std::string& provider, TokenCheck check) override;

    struct Reply {
        long status = 0;  // 0: no answer
        std::string body;
    };

private:
    struct Job {
        std::string method, path, body;
        bool login = false;  // its answer's token becomes the session's
        // Turns a 200 answer's body into the callback to run on the main thread; null for a failure.
        std::function<std::function<void()>(const std::string& body)> onReply;
        ErrorCallback onError;
    };
    void Send(Job job);
    void Worker();
    Reply Exchange(const std::string& method, const std::string& path, const std::string& body,
                   const std::string& token);
    void Tick(World& world) override;

    World& world_;
    std::string baseUrl_;
    std::string providerKey_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<std::function<void()>> answers_;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    // The session, on the worker's side: the token and the login that made it (to renew it).
    std::string token_;
    std::optional<Job> lastLogin_;
    std::map<std::string, TokenCheck> checks_;  // main thread only
    void* curl_ = nullptr;                      // the worker's handle, kept for its connection
    std::thread thread_;
};

}  // namespace Platform
