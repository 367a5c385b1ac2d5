#pragma once
// The start-up pipeline's keepers, answered by the real ones: the platform services' logins, the
// player's profile, the economy's keepers through the profile's hooks, analytics and the game manager's
// achievement keeper.
#include <functional>

#include "core/startup/StartupServices.h"

namespace Vantu::Keyfall {

class GameStartupServices : public StartupServices {
public:
    ~GameStartupServices() override;

    void LoginWithAuthService() override;
    void LoginwithFB(std::function<void(bool success, const std::string& message)> response) override;
    void ConnectLoginSuccess(std::function<void()> handler) override;
    void DisconnectLoginSuccess() override;

    void InitializeProfile() override;
    void InitializeUserData(std::function<void(bool success)> onCompleted) override;
    std::string AchievementPropertiesCSV() const override;
    std::string AchievementUnlockedAndClaimedCSV() const override;
    void RestoreAchievementDataFromDump(const std::string& properties,
                                        const std::string& achievements) override;

    void InitializeKeepers() override;
    void InitializeAds() override;
    void InitializeAnalytics(int numStart) override;
    void InitializeSceneManager() override;

private:
    void OnLoginSuccess();
    std::function<void()> onLoginSuccess_;
    bool connected_ = false;
    bool sceneManagerReady_ = false;
};

}  // namespace Vantu::Keyfall
