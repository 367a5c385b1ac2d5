#include "economy/LockedSongManager.h"

#include <algorithm>

#include "core/game/GameConsts.h"
#include "core/profile/ProfileHelper.h"
#include "core/services/FirebaseRemoteConfig.h"

namespace Vantu::Keyfall {

using Utils::TimeHelper;

int LockedSongManager::AdFrequency() {
    return Framework::PlatformServices::FirebaseRemoteConfig::ParseWholeNumber(
        Framework::PlatformServices::FirebaseRemoteConfig::AdFrequencyforlockedsong, 3,
        "AdFrequencyforlockedsong");
}

bool LockedSongManager::IsTrialWithheld(const std::string& storeID,
                                        const std::vector<LockedSongAdModel>& trials, int frequency,
                                        TimeHelper::DateTime now) {
    for (const auto& trial : trials) {
        if (trial.itemName != storeID) continue;
        auto date = TimeHelper::FromLocalDateText(trial.date);
        if (!date) continue;
        double since = std::chrono::duration<double>(now - *date).count();
        // A trial dated after now was played before the clock was set back: it holds nothing, or the
        // offer would stay away for as many days as the clock went back.
        // The frequency is a remote setting and the count comes from the record: any pair of whole
        // numbers is taken, so the remainder is worked out wide (the lowest count by -1 overflows).
        if (since >= 0 && since < TRIAL_WINDOW_SECONDS && frequency != 0 &&
            static_cast<int64_t>(trial.count) % frequency == 0)
            return true;
    }
    return false;
}

void LockedSongManager::ActivePanel(const SongDataModel& song) {
    auto show = [](Platform::GameObject* o, bool shown) {
        if (o) o->SetActive(shown);
    };
    show(btnPlayWithAds, true);
    show(lockedText, false);
    auto* trials = ProfileHelper::Instance().SongsPlayedUsingAds();
    if (trials && IsTrialWithheld(song.storeID, *trials, AdFrequency(), TimeHelper::UtcNow())) {
        show(lockedText, true);
        show(btnPlayWithAds, false);
    }
}

void LockedSongManager::RecordTrialRun(const std::string& storeID, int stars, int crowns,
                                       TimeHelper::DateTime now) {
    GameConsts::isPlayingLockedSong = false;
    RecordTrialResult(storeID, stars, crowns);
    CountTrial(storeID, now);
}

void LockedSongManager::RecordTrialResult(const std::string& storeID, int stars, int crowns) {
    auto& profile = ProfileHelper::Instance();
    auto* results = profile.LockedSongList();
    if (!results) return;
    ScoreItemModel result;
    auto found =
        std::find_if(results->begin(), results->end(), [&](auto& r) { return r.itemName == storeID; });
    if (found != results->end()) {
        result = *found;
        results->erase(found);
    }
    result.itemName = storeID;
    result.highestStar = stars;
    result.highestCrown = crowns;
    results->push_back(result);
    profile.isUserDatachanged = true;
}

void LockedSongManager::CountTrial(const std::string& storeID, TimeHelper::DateTime now) {
    auto& profile = ProfileHelper::Instance();
    auto* trials = profile.SongsPlayedUsingAds();
    if (!trials) return;
    LockedSongAdModel trial{storeID, TimeHelper::ToLocalDateText(now), 1};
    auto entry = std::find_if(trials->begin(), trials->end(), [&](auto& t) { return t.itemName == storeID; });
    if (entry != trials->end()) {
        trial.count = NextTrialCount(entry->count, AdFrequency());
        trials->erase(entry);
    }
    trials->push_back(trial);
    profile.isUserDatachanged = true;
}

}  // namespace Vantu::Keyfall
