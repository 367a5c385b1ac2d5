#pragma once
// What a run of the board asks of the subsystems above it (achievements, best scores, the player's
// wallet). Each is an interface the owning subsystem implements and installs; while a slot is empty the
// call does nothing and reads give the neutral value, so the board runs on its own in tests and tools.
#include <string>

namespace GameplayPorts {

// Where the board reports achievement progress (a tile hit, a miss); the achievements keep the count.
class AchievementLog {
public:
    virtual ~AchievementLog() = default;
    virtual void LogAchievement(const std::string& key, int amount) = 0;
};

// Kinds of best value per song; the values match the best-score records.
enum class ScoreType { Score = 0, Star = 1, Crown = 2 };

class HighScoreManager {
public:
    virtual ~HighScoreManager() = default;
    virtual int GetHighScore(const std::string& storeID, ScoreType type) = 0;
};

class ProfileHelper {
public:
    virtual ~ProfileHelper() = default;
    virtual int CurrentDiamond() = 0;
    virtual void SetCurrentDiamond(int value) = 0;
    virtual int CurrentLife() = 0;
    virtual void SetCurrentLife(int value) = 0;
};

// Installed by the subsystems that own them; never owned here.
struct Ports {
    static inline AchievementLog* achievementLog = nullptr;
    static inline HighScoreManager* highScoreManager = nullptr;
    static inline ProfileHelper* profileHelper = nullptr;

    static int GetHighScore(const std::string& storeID, ScoreType type) {
        return highScoreManager ? highScoreManager->GetHighScore(storeID, type) : 0;
    }
    static void LogAchievement(const std::string& key, int amount) {
        if (achievementLog) achievementLog->LogAchievement(key, amount);
    }
};

}  // namespace GameplayPorts
