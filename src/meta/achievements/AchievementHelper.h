#pragma once
// Where the game reports achievement progress: songs finished, stars and crowns won, songs unlocked,
// tiles hit. No achievement is defined in this game yet, so every report is accepted and nothing is
// kept; the dumps written into the player record are therefore empty. The board's reports arrive
// through its achievement port, which the helper fills while it lives.
#include <string>

#include "gameplay/ports/GameplayPorts.h"
#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class AchievementHelper : public Platform::Behaviour, public GameplayPorts::AchievementLog {
public:
    static inline AchievementHelper* m_Instance = nullptr;

    // Reports from code that runs with or without the helper in the scene (tools, tests).
    static void Log(const std::string& achievementProperty, int value) {
        if (m_Instance) m_Instance->LogAchievement(achievementProperty, value);
    }

    void LogAchievement(const std::string& achievementProperty, int value) override;
    void ResetAchievementsWithTag(const std::string& tag);
    void InitializeWithCSV(const std::string& propertyData, const std::string& achievementData);
    void RestoreAchievementDataFromDump(const std::string& propertyDump,
                                        const std::string& unlockedAndClaimedAchievementDump);
    std::string DumpCurrentProperties() const;
    std::string DumpUnlockedAndClaimedAchievements() const;
    bool IsDataChanged = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vantu::Keyfall
