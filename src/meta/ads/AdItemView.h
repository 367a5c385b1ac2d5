#pragma once
// The surprise-gift entry of the song list: a rewarded video for a few diamonds or hearts. Its reward
// text is an amount and a kind separated by a backtick ("15`D": 15 diamonds; any other kind: hearts).
// At most five of these videos count in an hour window, which starts at the first touch after the
// previous window ran out and is kept in the player's record (so it survives restarts).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

namespace Platform {
class Label;
}

namespace Vantu::Keyfall {

class AdItemView : public Platform::Behaviour {
public:
    static constexpr char REWARD_SEPARATOR = '`';
    static constexpr const char* KIND_DIAMONDS = "D";
    static constexpr int MAX_VIDEOS_PER_WINDOW = 5;
    static constexpr int WINDOW_SECONDS = 3600;
    static constexpr const char* DEFAULT_REWARD = "6`H";

    Platform::Label* lbTips = nullptr;
    std::vector<std::string> rewardData;
    bool useRewardData = false;

    // The entry's reward text (from the remote setting); the tip shows what it gives.
    void SetRewardData(std::string_view rewardText);
    // The amount; 0 for a text whose amount is not a whole number of at least 1.
    int RewardAmount() const;
    bool RewardsDiamonds() const;

    // The entry was touched.
    void ClickOnShowAd();

private:
    void OnAdResult(bool result);
};

}  // namespace Vantu::Keyfall
