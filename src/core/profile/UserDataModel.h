/*
 * Holds the player's state as plain data with no logic of its own. Numbers start at zero and lists
 * empty, so a fresh record is valid before anything is loaded. UserDataManager compares two such
 * records by four counters and merges their growing lists.
 */
#pragma once
// The player's record: the file "player" and the cloud entry "profile" hold its JSON, keys in this order.
#include <cstdint>
#include <string>
#include <vector>

#include "content/tiles/SongDataModel.h"
#include "core/profile/LockedSongAdModel.h"
#include "core/profile/ScoreItemModel.h"
#include "platform/Json.h"

namespace Vantu::Keyfall {

class UserDataModel {
public:
    // These four counters also serve as 0 or 1 difference marks in the record that CompareModels
    // returns.
    int32_t life = 0;
    int32_t diamond = 0;
    int32_t stars = 0;
    int32_t crowns = 0;
    // Entries are matched by itemName when two copies are merged, so the order carries no
    // identity.
    std::vector<ScoreItemModel> listHighscore;
    std::vector<std::string> listBoughtSongs;
    bool isLoggedInFacebook = false;
    double timeStartCountdown = 0;  // Unix seconds
    int64_t timeToResumeAds = 0;
    int32_t totalAdsWatch = 0;
    int32_t totalSurpriseAdsWatch = 0;
    int32_t lasttimeRefilled = 0;
    int32_t lasttimeRefilledSurpriseAd = 0;
    std::string dailyRewardDate;
    SongDataModel lastPlayedSong;
    std::string achievementPropertiesValueCSV;
    std::string achievementUnlockedAndClaimedCSV;
    std::string lastsyncDevice;
    int32_t dataVersion = 0;
    std::vector<LockedSongAdModel> SongsPlayedUsingAds;
    std::vector<ScoreItemModel> LockedSongList;
    // Merged as a set of names, like listBoughtSongs: a name already present is not added again.
    std::vector<std::string> collectedRewards;

    // A field added above has to be named here too, since this list is what the record macro is
    // given.
    MUVRA_RECORD(UserDataModel, life, diamond, stars, crowns, listHighscore, listBoughtSongs,
                 isLoggedInFacebook, timeStartCountdown, timeToResumeAds, totalAdsWatch,
                 totalSurpriseAdsWatch, lasttimeRefilled, lasttimeRefilledSurpriseAd, dailyRewardDate,
                 lastPlayedSong, achievementPropertiesValueCSV, achievementUnlockedAndClaimedCSV,
                 lastsyncDevice, dataVersion, SongsPlayedUsingAds, LockedSongList, collectedRewards)
};

}  // namespace Vantu::Keyfall
