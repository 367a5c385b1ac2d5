/*
 * Turns an offer text into the drawn days of the reward cycle and closes the popup once today's
 * reward is claimed. Show opens the popup through the popup manager and passes the offer to the
 * component on top of its stack. OnSet reads the day index out of the text, and InitUI then gives
 * each item its amounts and state. The item itself pays the reward and calls back here to close.
 */
#include "meta/daily/DailyRewardPopUp.h"

#include <algorithm>

#include "core/game/GameConfigModel.h"
#include "core/game/GameManager.h"
#include "meta/achievements/AchievementHelper.h"
#include "meta/daily/DailyRewardItemView.h"
#include "meta/daily/DailyRewardOffer.h"
#include "meta/navigation/PopupManager.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"

namespace Vantu::Keyfall {

namespace {
// A day's reward is a gift: a negative amount in the configuration gives nothing rather than taking
// the player's diamonds or lives away when claimed.
std::vector<int32_t> Gifts(std::vector<int32_t> amounts) {
    // The list was passed by value, so the configuration keeps its own numbers: {-2, 4} comes back
    // as {0, 4}.
    for (auto& amount : amounts) amount = std::max(amount, 0);
    return amounts;
}
}  // namespace

std::vector<int32_t> DailyRewardPopUp::DiamondRewards(const GameConfigModel* config) {
    if (config && !config->dailyrewardDiamonds.empty()) return Gifts(config->dailyrewardDiamonds);
    return {DEFAULT_DIAMONDS.begin(), DEFAULT_DIAMONDS.end()};
}

std::vector<int32_t> DailyRewardPopUp::LifeRewards(const GameConfigModel* config) {
    if (config && !config->dailyrewardLives.empty()) return Gifts(config->dailyrewardLives);
    return {DEFAULT_LIVES.begin(), DEFAULT_LIVES.end()};
}

bool DailyRewardPopUp::Show(const std::string& offer) {
    auto* popups = PopupManager::Instance();
    if (!popups) return false;
    popups->ShowPopup(PopupName::DailyRewardPopUp);
    auto* shown = popups->popUpStack.empty() ? nullptr : popups->popUpStack.back();
    auto* popup = shown ? shown->GetComponentInChildren<DailyRewardPopUp>(true) : nullptr;
    if (!popup) return false;
    popup->OnSet(offer);
    return true;
}

void DailyRewardPopUp::OnSet(const Platform::SceneData& data) {
    // The pointer form of any_cast yields null for data of another type, which is then ignored
    // instead of throwing.
    if (const auto* offer = std::any_cast<std::string>(&data)) OnSet(*offer);
}

void DailyRewardPopUp::OnSet(const std::string& offer) {
    stringDateAndIndex = offer;
    dayIndex = DailyRewardOffer::IndexOf(offer).value_or(0);
    // After a claim of index 6 the offer ends in "_7"; 7 > 6, so it becomes "_0" before InitUI
    // hands it to the items, because a claim stores that very text.
    if (dayIndex > DAYS - 1) {
        // After the seventh day the cycle starts again: the offer is stored as the first day.
        Platform::Log::Error(CHANGED_LOG);
        dayIndex = 0;
        const auto cut = stringDateAndIndex.rfind('_');
        // The "_" is certain to be found here: a text without one reads as index 0 and skips this
        // branch.
        stringDateAndIndex = stringDateAndIndex.substr(0, cut) + "_0";
    }
    InitUI();
    if (auto* achievements = AchievementHelper::m_Instance) achievements->ResetAchievementsWithTag("daily");
}

void DailyRewardPopUp::InitUI() {
    const auto* config = GameManager::Instance().GameConfigs();
    const auto diamonds = DiamondRewards(config);
    const auto lives = LifeRewards(config);
    for (size_t i = 0; i < listDailyItem.size(); ++i) {
        auto* item = listDailyItem[i];
        if (!item) continue;
        // Amounts go in before the item's InitUI, which hides a reward of zero. An item beyond the
        // end of a shorter list keeps the amount it had.
        if (i < diamonds.size()) item->diamondReward = diamonds[i];
        if (i < lives.size()) item->liveReward = lives[i];
        const int day = static_cast<int>(i);
        int state = DailyRewardItemView::Future;
        if (day < dayIndex) {
            state = DailyRewardItemView::Claimed;
        } else if (day == dayIndex) {
            state = DailyRewardItemView::Today;
            if (item->diamondAnim) item->diamondAnim->SetEnabled(!item->diamondAnim->enabled());
            if (item->LifeAnim) item->LifeAnim->SetEnabled(!item->LifeAnim->enabled());
            item->onClaimed = [this] { ClosePopUp(); };
        }
        item->InitUI(state, stringDateAndIndex, day);
    }
}

void DailyRewardPopUp::ClosePopUp() {
    if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
}

}  // namespace Vantu::Keyfall
