#pragma once
// The player's user data on the cloud game backend, with the last known value of each key kept here.
// Made at each successful login; it reads every key of the player at once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/services/IUserDataService.h"

namespace Vantu::Framework::PlatformServices::UserData {

class PlayfabUserDataService : public IUserDataService {
public:
    PlayfabUserDataService();

    void SetUserData(const std::string& key, const std::string& value, Callback onSuccess) override;
    std::string GetUserData(const std::string& key) override;
    void FetchUpdatedUserDataAndCall(const std::string& key, ValueCallback callback,
                                     ErrorCallback onFailure = {}) override;

    std::map<std::string, std::string> LocalData;
    Callback _onUploadSuccess;  // one slot: the handler of the newest upload

private:
    // Answers of an upload that a newer one overtook call nothing: only the newest upload's handler
    // runs, once.
    uint64_t uploadsSent_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Vantu::Framework::PlatformServices::UserData
