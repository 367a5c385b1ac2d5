#include "meta/daily/DailyRewardItemView.h"

#include "core/profile/ProfileHelper.h"
#include "meta/daily/DailyRewardOffer.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

namespace {
constexpr Platform::Color kClaimedGrey{0.28f, 0.28f, 0.28f, 1};

void Show(Platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void DailyRewardItemView::InitUI(int state, const std::string& offer, int index) {
    state_ = state;
    dayAndIndex = offer;
    if (lblDate) lblDate->SetText("DAY  " + std::to_string(index + 1));

    Show(diamondObj, diamondReward != 0);
    if (diamondReward == 0) {
        // The heart takes the diamond's place, once however often the day is drawn.
        if (heartObj && !heartMoved_)
            if (auto* rect = heartObj->GetComponent<Platform::RectTransform>()) {
                rect->anchoredPosition.x -= HEART_SHIFT;
                heartMoved_ = true;
            }
    } else if (lblDiamond) {
        lblDiamond->SetText("x " + std::to_string(diamondReward));
    }
    Show(heartObj, liveReward != 0);
    if (liveReward != 0 && lblHeart) lblHeart->SetText("x " + std::to_string(liveReward));

    // Each case sets the button, both backgrounds and the completed mark, whether on or off, so an
    // item drawn again in another state keeps none of them from before.
    switch (state) {
        case Today:
            if (btnClaim) btnClaim->gameObject().SetActive(true);
            Show(currentDayBG, true);
            Show(claimedBg, false);
            Show(completedClaim, false);
            break;
        case Claimed:
            Show(claimedBg, true);
            Show(completedClaim, true);
            Show(currentDayBG, false);
            if (btnClaim) btnClaim->gameObject().SetActive(false);
            if (lblDiamond) lblDiamond->color = kClaimedGrey;
            if (lblHeart) lblHeart->color = kClaimedGrey;
            if (diamondSpriteHolder) diamondSpriteHolder->sprite = diamondDisabledSprite;
            if (heartSpriteHolder) heartSpriteHolder->sprite = heartDisabledSprite;
            break;
        // Takes Future and also an unknown state number, so neither shows a claim button.
        default:
            Show(completedClaim, false);
            if (btnClaim) btnClaim->gameObject().SetActive(false);
            Show(claimedBg, false);
            Show(currentDayBG, false);
            break;
    }
}

void DailyRewardItemView::Claim() {
    // Only today's item carries a claim button; a stray call on another day must not pay out.
    if (state_ != Today) return;
    auto& profile = ProfileHelper::Instance();
    {
        // The diamonds, the hearts and the day claimed reach the file together: a kill between them
        // would leave the reward paid and the day still on offer.
        ProfileHelper::RecordChange change;
        profile.AddDiamonds(diamondReward);
        profile.AddLives(liveReward);
        profile.SetDailyRewardDate(dayAndIndex);
        profile.PushUserData(true);
    }
    auto& analytics = Utils::AnalyticsHelper::Instance();
    if (diamondReward > 0) analytics.LogItemAcquired(Utils::EconomyType::Diamond, diamondReward);
    if (liveReward > 0) analytics.LogItemAcquired(Utils::EconomyType::Heart, liveReward);
    analytics.LogClaimDailyReward(DailyRewardOffer::IndexOf(dayAndIndex).value_or(0));
    // Claimed once: a second touch before the popup goes must not pay twice.
    state_ = Claimed;
    if (btnClaim) btnClaim->interactable = false;
    if (onClaimed) onClaimed();
    Platform::Log::Info(CLAIMED_LOG);
}

}  // namespace Vantu::Keyfall
