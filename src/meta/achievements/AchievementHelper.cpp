/*
 * Registers itself as the achievement receiver for the game and for the board's port, and discards
 * what it is sent. Awake claims both places and OnDestroy gives them up.
 */
#include "meta/achievements/AchievementHelper.h"

namespace Vantu::Keyfall {

void AchievementHelper::Awake() {
    // The first helper to wake keeps each place; a later one does not displace it.
    if (!m_Instance) m_Instance = this;
    if (!GameplayPorts::Ports::achievementLog) GameplayPorts::Ports::achievementLog = this;
}

void AchievementHelper::OnDestroy() {
    // Each place is cleared only if this object holds it, so destroying a second helper does not
    // unregister the first.
    if (m_Instance == this) m_Instance = nullptr;
    if (GameplayPorts::Ports::achievementLog == this) GameplayPorts::Ports::achievementLog = nullptr;
}

// Accepted and dropped: no achievement is defined to count towards.
void AchievementHelper::LogAchievement(const std::string&, int) {}
void AchievementHelper::ResetAchievementsWithTag(const std::string&) {}
void AchievementHelper::InitializeWithCSV(const std::string&, const std::string&) {}
void AchievementHelper::RestoreAchievementDataFromDump(const std::string&, const std::string&) {}

std::string AchievementHelper::DumpCurrentProperties() const {
    return {};
}

std::string AchievementHelper::DumpUnlockedAndClaimedAchievements() const {
    return {};
}

}  // namespace Vantu::Keyfall
