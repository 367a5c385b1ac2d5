#pragma once
// One day of the daily reward popup: "DAY  n", its diamonds and lives (a reward of zero is hidden;
// without diamonds the heart moves into the diamond's place), and its state: claimed (greyed, with
// the completed mark), today (the claim button) or still to come. Today's claim credits the reward,
// stores the offer as the last claim and pushes the record to the cloud.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Sprite.h"

namespace Platform {
class Animator;
class Button;
class GameObject;
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class DailyRewardItemView : public Platform::Behaviour {
public:
    enum State { Claimed = 0, Today = 1, Future = 2 };
    // How far the heart moves left when the day gives no diamonds.
    static constexpr float HEART_SHIFT = 52;
    static constexpr const char* CLAIMED_LOG = "Claimed";

    int32_t diamondReward = 0;
    int32_t liveReward = 0;
    std::string dayAndIndex;

    Platform::Label* lblDate = nullptr;
    Platform::Label* lblDiamond = nullptr;
    Platform::Label* lblHeart = nullptr;
    Platform::GameObject* diamondObj = nullptr;
    Platform::GameObject* heartObj = nullptr;
    Platform::GameObject* completedClaim = nullptr;
    Platform::GameObject* currentDayBG = nullptr;
    Platform::GameObject* claimedBg = nullptr;
    Platform::Button* btnClaim = nullptr;
    Platform::Image* diamondSpriteHolder = nullptr;
    Platform::Image* heartSpriteHolder = nullptr;
    Platform::Image* backgroundSprite = nullptr;
    Platform::Sprite diamondDisabledSprite;
    Platform::Sprite heartDisabledSprite;
    Platform::Animator* diamondAnim = nullptr;
    Platform::Animator* LifeAnim = nullptr;

    // The popup closes itself when today's reward is claimed.
    std::function<void()> onClaimed;

    void InitUI(int state, const std::string& offer, int index);
    void Claim();
    int state() const { return state_; }

private:
    int state_ = Future;
    bool heartMoved_ = false;
};

}  // namespace Vantu::Keyfall
