#pragma once
// What the game manager asks of the keepers beside it: the player's profile, the achievements, the
// cloud copy, the screen stack's loading overlay and the engine's bundle cache. The start-up wiring
// installs one implementation that forwards to the real keepers; until then those steps are skipped.
#include <optional>
#include <string>

namespace Vantu::Keyfall {

class GameManagerServices {
public:
    virtual ~GameManagerServices() = default;

    // The player's profile.
    virtual bool IsUserDataInitialized() const = 0;
    virtual void IncreaseDataVersion() = 0;
    virtual std::string SerializedUserData() = 0;
    // The text of the "player" file; nothing when there is no readable file.
    virtual void DeserializeUserData(const std::optional<std::string>& text) = 0;
    virtual void PushUserData(bool force) = 0;
    virtual void AddDiamonds(int amount) = 0;
    virtual std::string AchievementPropertiesCSV() const = 0;
    virtual std::string AchievementUnlockedAndClaimedCSV() const = 0;

    // The achievements, from their tables or from a dump of the player's progress (properties first).
    virtual void InitializeAchievementsWithCSV(const std::string& properties,
                                               const std::string& achievements) = 0;
    virtual void RestoreAchievementDataFromDump(const std::string& properties,
                                                const std::string& achievements) = 0;

    // The cloud copy of the player's data: false when no platform services object exists.
    virtual bool HasPlatformServices() const = 0;
    virtual void SetCloudUserData(const std::string& key, const std::string& content) = 0;

    virtual void HideLoading() = 0;
    // The engine's cache of downloaded asset bundles (not the download cache of the game's files).
    virtual void ClearAssetBundleCache() = 0;
};

}  // namespace Vantu::Keyfall
