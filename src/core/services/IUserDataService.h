#pragma once
// The player's key-value data in the cloud. Answers come on the main thread in a later frame.
#include <functional>
#include <string>

#include "core/services/IService.h"

namespace Vantu::Framework::PlatformServices::UserData {

class IUserDataService : public IService {
public:
    using Callback = std::function<void()>;
    using ValueCallback = std::function<void(const std::string& value)>;
    using ErrorCallback = std::function<void(const std::string& message)>;

    virtual void SetUserData(const std::string& key, const std::string& value, Callback callback) = 0;
    // The last known value of the key; empty text when none is known.
    virtual std::string GetUserData(const std::string& key) = 0;
    // Asks the cloud for the key; callback gets its text (empty when the key is absent). On failure the
    // callback is not called; onFailure is, when given.
    virtual void FetchUpdatedUserDataAndCall(const std::string& key, ValueCallback callback,
                                             ErrorCallback onFailure = {}) = 0;
};

}  // namespace Vantu::Framework::PlatformServices::UserData
