/*
 * Runs the gift box popup from its idle animation to the payout. Enabling it starts a short wait
 * before the box can be touched; a click starts C_Open, which draws the amounts and marks them
 * unpaid, and ClosePopup credits and logs them. The draw and the payment share the two amount
 * fields and the unpaid flag, so an opening has to finish its wait before closing can pay it.
 */
#include "gameplay/display/GiftBoxController.h"

#include <string>

#include "core/profile/ProfileHelper.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/ports/GameplayPorts.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/ui/Label.h"
#include "reporting/analytics/AnalyticsHelper.h"

using GameplayPorts::Ports;
using Platform::Vector3;

namespace Vantu::Keyfall {

void GiftBoxController::OnEnable() {
    if (giftAnimator) {
        giftAnimator->ResetTrigger("open");
        giftAnimator->ResetTrigger("loop");
    }
    StartCoroutine(C_ShowLoop());
}

Platform::Routine GiftBoxController::C_ShowLoop() {
    co_await Platform::WaitForSeconds(0.5f);
    if (giftAnimator) giftAnimator->SetTrigger("loop");
    if (touchInputCollider) touchInputCollider->SetActive(true);
}

void GiftBoxController::OnClickGiftBox() {
    if (giftAnimator) giftAnimator->SetTrigger("open");
    StartCoroutine(C_Open());
}

Platform::Routine GiftBoxController::C_Open() {
    co_await Platform::WaitForSeconds(0.5f);
    // One draw applies to all gifts, and the upper bound of the integer range is excluded. With 3
    // gifts the hearts are 0 or 3 and the diamonds 3 or 6; with no gifts both are 0.
    int g = Counter::Of(world()).GetQuantity(Counter::KeyGift);
    noofHearts = g * Platform::Random::Range(0, 2);
    noofDiscs = g * Platform::Random::Range(1, 3);
    unpaid_ = true;
    if (hearts) hearts->SetActive(noofHearts > 0);
    if (discs) discs->SetActive(true);
    if (lbdiscs) lbdiscs->SetText(" x " + std::to_string(noofDiscs));
    if (lbhearts) lbhearts->SetText(" x " + std::to_string(noofHearts));
    if (giftVFX) giftVFX->SetActive(true);
    if (touchInputCollider) touchInputCollider->SetActive(false);
}

void GiftBoxController::ClosePopup() {
    // Each opening pays once: closing again without a new opening must not pay again.
    if (unpaid_) {
        unpaid_ = false;
        auto& profile = Vantu::Keyfall::ProfileHelper::Instance();
        profile.AddDiamonds(noofDiscs);
        profile.AddLives(noofHearts);
        using Vantu::Utils::EconomyType;
        using Vantu::Utils::SourceType;
        auto& analytics = Vantu::Utils::AnalyticsHelper::Instance();
        analytics.LogDiamondIn(SourceType::GiftBox, noofDiscs, "reward_surprise_ingame");
        analytics.LogItemAcquired(EconomyType::Diamond, noofDiscs);
        analytics.LogHeartIn(SourceType::GiftBox, noofHearts, "reward_surprise_ingame");
        analytics.LogItemAcquired(EconomyType::Heart, noofHearts);
    }
    if (top) {
        top->transform().SetLocalPosition(Vector3::zero());
        top->transform().SetLocalRotation(0);
    }
    gameObject().SetActive(false);
}

void GiftBoxController::OnDisable() {
    if (giftAnimator) {
        giftAnimator->ResetTrigger("open");
        giftAnimator->ResetTrigger("loop");
    }
    if (top) {
        // Taking the world rotation from the local one leaves minus the parent's share, so the lid
        // ends unrotated in the world: local 30 under a parent at 10 becomes -10.
        top->transform().SetPosition(Vector3::zero());
        top->transform().SetLocalRotation(top->transform().localRotation() - top->transform().rotation());
    }
    if (hearts) hearts->SetActive(false);
    if (discs) discs->SetActive(false);
    if (giftVFX) giftVFX->SetActive(false);
}

}  // namespace Vantu::Keyfall
