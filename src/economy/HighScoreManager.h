#pragma once
// The best score, stars and crowns of every song, kept in the player's record, and the star and crown
// totals over all songs that unlock songs. Stars count at most 3 per song in the total; crowns count
// as stored.
#include <cstdint>
#include <string>
#include <vector>

#include "core/profile/ScoreItemModel.h"
#include "economy/ScoreType.h"
#include "events/Message.h"
#include "platform/core/MonoSingleton.h"

namespace Vantu::Keyfall {

class HighScoreManager : public Platform::MonoSingleton<HighScoreManager> {
public:
    static inline const Utils::Message MSG_USER_PLAY_RECORD_CHANGED{
        Utils::MessageBusType::UserPlayRecordChanged};

    bool isInit = false;
    int32_t totalStar = 0;
    int32_t totalCrown = 0;
    int32_t oldNumStar = 0;
    int32_t oldNumCrown = 0;

    void Initialize();
    void RefreshMetric();
    // 0 before Initialize, for a song without an entry and for a type out of range.
    int GetHighScore(const std::string& levelName, ScoreType type) const;
    // True for a new best (also for a first entry of 0).
    bool UpdateHighScore(const std::string& levelName, int scoreValue, ScoreType type);

    int TotalStars() const { return totalStar; }
    int TotalCrowns() const { return totalCrown; }
    // The profile's list itself (null before the profile is initialised).
    std::vector<ScoreItemModel>* GetCurrentHighScoreList() const;

protected:
    void OnDestroy() override;

private:
    void OnUserPlayRecordChanged(const Utils::Message& message);
    bool subscribed_ = false;
};

}  // namespace Vantu::Keyfall
