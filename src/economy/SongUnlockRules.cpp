#include "economy/SongUnlockRules.h"

#include <algorithm>

#include "core/profile/ProfileHelper.h"
#include "platform/Log.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

namespace {
bool IsBought(const std::string& storeID) {
    auto* bought = ProfileHelper::Instance().ListBoughtSongs();
    return bought && std::find(bought->begin(), bought->end(), storeID) != bought->end();
}
}  // namespace

SongUnlockState SongUnlockRules::CheckCurrentStarToUnlockSong(const SongDataModel& song,
                                                              const SongUnlockSwitches& item) {
    auto& profile = ProfileHelper::Instance();
    SongUnlockState state;
    if (item.unlockWithDiscsCrown)
        state.unlocked = profile.TotalCrowns() >= item.crownsUnlock;
    else
        state.unlocked = song.starsToUnlock >= 0 && profile.TotalStars() >= song.starsToUnlock;
    if (!state.unlocked) state.unlocked = IsBought(song.storeID);
    if (state.unlocked) return state;

    if (item.unlockWithDiscsCrown) {
        state.missingKey = "more_crown_to_unlock";
        state.missingAmount = item.crownsUnlock - profile.TotalCrowns();
    } else if (!item.unlockWithCrown && song.starsToUnlock >= 0) {
        state.missingKey = "more_star_to_unlock";
        state.missingAmount = song.starsToUnlock - profile.TotalStars();
    }
    state.priceIsCrowns = item.unlockWithCrown;
    state.forSale = item.unlockWithCrown || ForSale(song);
    if (state.forSale)
        state.priceLabel =
            "x " + std::to_string(item.unlockWithCrown ? item.crownsUnlock : song.pricePrimary);
    state.offersTrial = song.TrywithAds != 0;
    return state;
}

bool SongUnlockRules::BuySongWithDiamonds(const SongDataModel& song) {
    auto& profile = ProfileHelper::Instance();
    if (!ForSale(song)) {
        Platform::Log::Warning(NOT_FOR_SALE_LOG + song.storeID + " (price " +
                               std::to_string(song.pricePrimary) + ")");
        return false;
    }
    // Two presses that reach one frame would otherwise pay twice for the one song.
    if (IsBought(song.storeID)) {
        Platform::Log::Info("The song is bought already: " + song.storeID);
        return false;
    }
    auto* bought = profile.ListBoughtSongs();
    if (!bought || profile.CurrentDiamond() < song.pricePrimary) {
        if (OnBuySongWithDisk) OnBuySongWithDisk();
        return false;
    }
    {
        // The song and its price in one save: a kill between them would lose the purchase.
        ProfileHelper::RecordChange change;
        bought->push_back(song.storeID);
        profile.AddDiamonds(-int64_t{song.pricePrimary});
    }
    auto& analytics = Utils::AnalyticsHelper::Instance();
    analytics.LogSongUnlocked(song.name, "Diamond", song.pricePrimary);
    analytics.LogDiamondOut(song.name, song.pricePrimary);
    analytics.LogItemSpend(Utils::EconomyType::Diamond, song.pricePrimary);
    if (song.starsToUnlock == 0) analytics.LogBuyPremiumSong(song.name);
    return true;
}

bool SongUnlockRules::UnlockSongWithCrowns(const SongDataModel& song, const SongUnlockSwitches& item) {
    auto& profile = ProfileHelper::Instance();
    auto* bought = profile.ListBoughtSongs();
    if (!bought || profile.TotalCrowns() < item.crownsUnlock) {
        if (OnNeedMoreCrowns) OnNeedMoreCrowns(item.crownsUnlock);
        return false;
    }
    {
        // Saved at once, as a song bought with diamonds is: a kill must not lose the song.
        ProfileHelper::RecordChange change;
        bought->push_back(song.storeID);
    }
    // Only the stored field drops: the total is counted from the best results and stays (every save
    // writes the total).
    profile.SetTotalCrowns(profile.TotalCrowns() - item.crownsUnlock);
    profile.isUserDatachanged = true;
    auto& analytics = Utils::AnalyticsHelper::Instance();
    analytics.LogSongUnlocked(song.name, "Crown", item.crownsUnlock);
    if (song.starsToUnlock == 0) analytics.LogBuyPremiumSong(song.name);
    return true;
}

std::vector<int> SongUnlockRules::CrownsUnlockOfCatalogue(size_t songCount) {
    std::vector<int> crowns(songCount, DEFAULT_CROWNS_UNLOCK);
    // The last four songs ask 10, 20, 30 and 40 in list order; a shorter list stops early, so its
    // first song still asks 10 and none asks 40 before three others were opened.
    const size_t first = songCount > 4 ? songCount - 4 : 0;
    for (size_t i = first; i < songCount; ++i)
        crowns[i] = DEFAULT_CROWNS_UNLOCK * static_cast<int>(i - first + 1);
    return crowns;
}

}  // namespace Vantu::Keyfall
