#pragma once
// What a run of the board asks of the subsystems above it (achievements); best scores and the
// player's wallet are the economy's keepers, called directly. Each port is an interface the owning
// subsystem implements and installs; while a slot is empty the call does nothing, so the board runs on
// its own in tests and tools.
#include <string>

namespace GameplayPorts {

// Where the board reports achievement progress (a tile hit, a miss); the achievements keep the count.
class AchievementLog {
public:
    virtual ~AchievementLog() = default;
    virtual void LogAchievement(const std::string& key, int amount) = 0;
};

// Installed by the subsystems that own them; never owned here.
struct Ports {
    static inline AchievementLog* achievementLog = nullptr;

    static void LogAchievement(const std::string& key, int amount) {
        if (achievementLog) achievementLog->LogAchievement(key, amount);
    }
};

}  // namespace GameplayPorts
