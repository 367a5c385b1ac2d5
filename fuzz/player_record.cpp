// The player's record as the device file "player" or the cloud entry "profile" holds it, changed by
// hand, cut short or sent by another device: it reads as no record or a record, never crashes, and the
// merge of two copies keeps everything that only grows (bought songs, collected rewards, best scores).
// The trial check of a locked song reads the record's trial list with whatever dates it holds.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/profile/UserDataManager.h"
#include "core/profile/UserDataModel.h"
#include "economy/LockedSongManager.h"
#include "platform/Json.h"

namespace {

using Vantu::Keyfall::UserDataManager;
using Vantu::Keyfall::UserDataModel;

bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void CheckMerge(const UserDataModel& first, const UserDataModel& second) {
    UserDataModel merged = first;
    UserDataManager::MergeGrowingFields(merged, second);
    for (const auto* source : {&first, &second}) {
        for (const auto& song : source->listBoughtSongs)
            if (!Holds(merged.listBoughtSongs, song)) std::abort();
        for (const auto& reward : source->collectedRewards)
            if (!Holds(merged.collectedRewards, reward)) std::abort();
        for (const auto& score : source->listHighscore) {
            bool kept = false;
            for (const auto& s : merged.listHighscore)
                kept = kept || (s.itemName == score.itemName && s.highestScore >= score.highestScore &&
                                s.highestStar >= score.highestStar && s.highestCrown >= score.highestCrown);
            if (!kept) std::abort();
        }
    }
    // Two equal copies never differ.
    if (UserDataManager::CompareModels(first, first)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    UserDataModel record;
    if (!Platform::Json::FromText(text, record)) return 0;
    UserDataModel again;
    Platform::Json::FromText(Platform::Json::ToText(record), again);
    CheckMerge(record, UserDataModel{});
    CheckMerge(UserDataModel{}, record);
    CheckMerge(record, again);
    const auto now = std::chrono::system_clock::time_point{} + std::chrono::seconds(1'800'000'000);
    for (const auto& trial : record.SongsPlayedUsingAds)
        for (int frequency : {-1, 0, 3})
            Vantu::Keyfall::LockedSongManager::IsTrialWithheld(trial.itemName, record.SongsPlayedUsingAds,
                                                               frequency, now);
    return 0;
}
