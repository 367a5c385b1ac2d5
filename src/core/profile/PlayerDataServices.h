#pragma once
// The game manager's keepers answered by the player's profile and the platform services: the record's
// load, save, version and upload. The achievements, the loading overlay and the engine's bundle cache
// have no keeper here; their calls are left to the start-up wiring that owns those (until then the
// achievement texts are empty and the other calls change nothing).
#include "core/game/GameManagerServices.h"

namespace Vantu::Keyfall {

class PlayerDataServices : public GameManagerServices {
public:
    bool IsUserDataInitialized() const override;
    void IncreaseDataVersion() override;
    std::string SerializedUserData() override;
    void DeserializeUserData(const std::optional<std::string>& text) override;
    void PushUserData(bool force) override;
    void AddDiamonds(int amount) override;
    std::string AchievementPropertiesCSV() const override;
    std::string AchievementUnlockedAndClaimedCSV() const override;
    void InitializeAchievementsWithCSV(const std::string&, const std::string&) override {}
    void RestoreAchievementDataFromDump(const std::string&, const std::string&) override {}
    bool HasPlatformServices() const override;
    void SetCloudUserData(const std::string& key, const std::string& content) override;
    void HideLoading() override {}
    void ClearAssetBundleCache() override {}
};

}  // namespace Vantu::Keyfall
