#pragma once
// The cloud game backend embedded in the game: the SQLite store of this machine behind the same calls a
// networked backend answers (platform/services/CloudBackend.h, which also maps every call to a large
// networked backend). A call is carried out and answered on the main thread in a later frame, as a
// remote answer would be. A test switch makes the calls fail, answer later or find the backend
// unreachable, so every branch of the game's account code can be driven. The World must outlive this.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "backends/local/SqliteCloudStore.h"
#include "platform/core/World.h"
#include "platform/services/CloudBackend.h"

namespace Platform {

class LocalCloudBackend : public CloudBackend, private FrameSystem {
public:
    static constexpr const char* FOLDER_NAME = "cloud";
    static constexpr const char* UNREACHABLE_MESSAGE =
        "ServiceUnavailable: the cloud backend cannot be reached";

    enum class Mode { Answer, Fail, Unreachable };
    struct TestSwitch {
        Mode mode = Mode::Answer;
        std::string failMessage = "InternalServerError: failed by the test switch";
        int extraFrames = 0;  // answers come this many frames later than the next one
    };

    // Opens the store in `folder` (normally the data folder's "cloud"); ok() is false when it failed.
    LocalCloudBackend(World& world, const std::filesystem::path& folder);
    ~LocalCloudBackend() override;

    bool ok() const { return store_ != nullptr; }
    const std::string& openError() const { return openError_; }
    SqliteCloudStore* store() { return store_.get(); }

    TestSwitch testSwitch;
    // The server's clock (Unix seconds); tests set their own.
    std::function<double()> clock;
    size_t pendingCount() const { return pending_.size(); }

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
    using CloudBackend::UpdateStatistics;  // with replays: this backend ranks what it is given
    void UpdateStatistics(const std::string& playerId, const std::map<std::string, int64_t>& values,
                          DoneCallback onSuccess, ErrorCallback onError) override;
    void GetLeaderboard(const std::string& name, int32_t start, int32_t count, LeaderboardCallback onSuccess,
                        ErrorCallback onError) override;
    void ResetStatistic(const std::string& name, DoneCallback onSuccess, ErrorCallback onError) override;
    void GetLeaderboardAround(const std::string& name, const std::string& playerId, int32_t count,
                              LeaderboardCallback onSuccess, ErrorCallback onError) override;
    void UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                             const std::string& avatarUrl, DoneCallback onSuccess,
                             ErrorCallback onError) override;
    void WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                          const std::string& bodyJson, DoneCallback onSuccess,
                          ErrorCallback onError) override;
    void SetTokenCheck(const std::string& provider, TokenCheck check) override;

private:
    struct Pending {
        uint64_t dueFrame;
        Mode mode;
        std::string failMessage;
        // Carries the call out and answers; gets the error text to answer with when it fails.
        std::function<void()> run;
        ErrorCallback onError;
    };
    void Queue(std::function<void()> run, ErrorCallback onError);
    void Tick(World& world) override;
    double Now() const;
    // The social identity behind a token; false and *error when the provider cannot vouch for it.
    bool CheckToken(const std::string& provider, const std::string& token, std::string& socialId,
                    std::string& error) const;

    World& world_;
    std::unique_ptr<SqliteCloudStore> store_;
    std::string openError_;
    std::deque<Pending> pending_;
    std::map<std::string, TokenCheck> tokenChecks_;
};

}  // namespace Platform
