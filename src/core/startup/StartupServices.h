#pragma once
// What the start-up pipeline asks of the keepers above and beside it: the cloud login, the player's
// record, the lives and best-score keepers, advertisements, analytics, the scene manager and the
// achievements. The programs' start-up installs one implementation that forwards to the real keepers.
#include <functional>
#include <string>

namespace Vantu::Keyfall {

class StartupServices {
public:
    virtual ~StartupServices() = default;

    // The device login; success is announced through the login-success connection below.
    virtual void LoginWithAuthService() = 0;
    // The social login; the handler hears (success, message) only when the backend answered.
    virtual void LoginwithFB(std::function<void(bool success, const std::string& message)> response) = 0;
    // Raised after every successful login; a second Connect replaces the first.
    virtual void ConnectLoginSuccess(std::function<void()> handler) = 0;
    virtual void DisconnectLoginSuccess() = 0;

    virtual void InitializeProfile() = 0;
    // The player's record merged with its cloud copy; may never answer (the pipeline then waits).
    virtual void InitializeUserData(std::function<void(bool success)> onCompleted) = 0;
    virtual std::string AchievementPropertiesCSV() const = 0;
    virtual std::string AchievementUnlockedAndClaimedCSV() const = 0;
    virtual void RestoreAchievementDataFromDump(const std::string& properties,
                                                const std::string& achievements) = 0;

    // The lives keeper and the best-score keeper, once the player's record is there.
    virtual void InitializeKeepers() = 0;
    virtual void InitializeAds() = 0;
    virtual void InitializeAnalytics(int numStart) = 0;
    virtual void InitializeSceneManager() = 0;
};

}  // namespace Vantu::Keyfall
