#pragma once
// The refreshes from the content server that the start-up steps wait for. GameManagerRefreshes is
// the game manager's own; a test can stand between to fail one of them.
#include <functional>
#include <string>

namespace Vantu::Keyfall {

class StartupRefreshes {
public:
    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string&)>;
    using ChangedCallback = std::function<void(bool changed)>;
    virtual ~StartupRefreshes() = default;
    virtual void RefreshGameVersionsData(Callback onComplete, ErrorCallback onError) = 0;
    virtual void RefreshStoreData(ChangedCallback onComplete, ErrorCallback onError) = 0;
    virtual void RefreshAchievementData(Callback onComplete, ErrorCallback onError) = 0;
    virtual void RefreshLocalizationData(Callback onComplete, ErrorCallback onError) = 0;
};

class GameManagerRefreshes : public StartupRefreshes {
public:
    void RefreshGameVersionsData(Callback onComplete, ErrorCallback onError) override;
    void RefreshStoreData(ChangedCallback onComplete, ErrorCallback onError) override;
    void RefreshAchievementData(Callback onComplete, ErrorCallback onError) override;
    void RefreshLocalizationData(Callback onComplete, ErrorCallback onError) override;
};

}  // namespace Vantu::Keyfall
