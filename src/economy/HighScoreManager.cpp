/*
 * Reads and raises the bests in the list that the player's profile owns, and keeps star and crown
 * totals worked out from it. Initialize subscribes to UserPlayRecordChanged once and takes the
 * first totals; after that, the message or a new star or crown best sums the whole list again.
 * Changed totals are announced with that same message. Until Initialize has run and the profile
 * has a list, lookups give 0 and updates are refused.
 */
#include "economy/HighScoreManager.h"

#include <algorithm>

#include "core/profile/ProfileHelper.h"
#include "events/MessageBus.h"
#include "platform/Log.h"

namespace Vantu::Keyfall {

using Utils::MessageBus;
using Utils::MessageBusType;

namespace {
// Points into the item itself, so callers read and write through it; null for a value outside the
// enum.
int32_t* Field(ScoreItemModel& item, ScoreType type) {
    switch (type) {
        case ScoreType::Score:
            return &item.highestScore;
        case ScoreType::Star:
            return &item.highestStar;
        case ScoreType::Crown:
            return &item.highestCrown;
    }
    return nullptr;
}
}  // namespace

std::vector<ScoreItemModel>* HighScoreManager::GetCurrentHighScoreList() const {
    return ProfileHelper::Instance().ListHighScore();
}

void HighScoreManager::Initialize() {
    if (!subscribed_) {
        MessageBus::Instance().Subscribe(MessageBusType::UserPlayRecordChanged, this,
                                         &HighScoreManager::OnUserPlayRecordChanged);
        subscribed_ = true;
    }
    // Must be set before RefreshMetric, which calls Initialize while it is false; the other order
    // would recurse without end.
    isInit = true;
    RefreshMetric();
}

void HighScoreManager::OnDestroy() {
    if (subscribed_ && MessageBus::HasInstance())
        MessageBus::Instance().Unsubscribe(MessageBusType::UserPlayRecordChanged, this,
                                           &HighScoreManager::OnUserPlayRecordChanged);
    MonoSingleton::OnDestroy();
}

void HighScoreManager::OnUserPlayRecordChanged(const Utils::Message&) {
    RefreshMetric();
}

void HighScoreManager::RefreshMetric() {
    if (!isInit) {
        Initialize();
        return;
    }
    auto* list = GetCurrentHighScoreList();
    if (!list) {
        Platform::Log::Warning(
            "Could not initialize high-score manager if player profile has not been initialized first");
        return;
    }
    oldNumStar = totalStar;
    oldNumCrown = totalCrown;
    totalStar = 0;
    totalCrown = 0;
    for (const auto& item : *list) {
        // A stored 5 adds 3 and a stored -1 adds 0, so one odd record cannot distort the total.
        totalStar += std::clamp(item.highestStar, 0, 3);
        totalCrown += item.highestCrown;
    }
    // The announcement also reaches OnUserPlayRecordChanged here. That second pass finds equal
    // totals and stays silent, so this condition is what ends the loop.
    if (totalStar != oldNumStar || totalCrown != oldNumCrown)
        MessageBus::Annouce(MSG_USER_PLAY_RECORD_CHANGED);
}

int HighScoreManager::GetHighScore(const std::string& levelName, ScoreType type) const {
    if (!isInit) return 0;
    auto* list = GetCurrentHighScoreList();
    if (!list) return 0;
    for (auto& item : *list) {
        if (item.itemName != levelName) continue;
        int32_t* field = Field(item, type);
        return field ? *field : 0;
    }
    return 0;
}

bool HighScoreManager::UpdateHighScore(const std::string& levelName, int scoreValue, ScoreType type) {
    if (!isInit) return false;
    auto* list = GetCurrentHighScoreList();
    if (!list) return false;
    ScoreItemModel* entry = nullptr;
    for (auto& item : *list)
        if (item.itemName == levelName) {
            entry = &item;
            break;
        }
    if (entry) {
        int32_t* field = Field(*entry, type);
        // Only a strictly higher value counts: 2 stars over a stored 2 returns false and changes
        // nothing.
        if (!field || *field >= scoreValue) return false;
        *field = scoreValue;
    } else {
        ScoreItemModel added;
        added.itemName = levelName;
        int32_t* field = Field(added, type);
        // Checked before the push, so an unknown type adds no empty entry to the record.
        if (!field) return false;
        *field = scoreValue;
        list->push_back(std::move(added));
    }
    // Totals hold stars and crowns only, so a new score needs no recount.
    if (type != ScoreType::Score) RefreshMetric();
    return true;
}

}  // namespace Vantu::Keyfall
