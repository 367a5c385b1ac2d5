/*
 * Picks out the songs whose star price a rise in the star total has just reached, copying them
 * into a fresh model.
 */
#include "economy/NewlyUnlockedSongModel.h"

#include <algorithm>

namespace Vantu::Keyfall {

NewlyUnlockedSongModel NewlyUnlockedSongModel::Collect(int oldStar, int totalStar,
                                                       const std::vector<SongDataModel>& catalogue,
                                                       const std::vector<std::string>& bought) {
    NewlyUnlockedSongModel model;
    if (totalStar <= oldStar) return model;
    for (const auto& song : catalogue) {
        // From 10 to 15 stars, a price of 10 was met before and is skipped, 15 passes, 16 stays
        // locked.
        if (song.starsToUnlock <= oldStar || song.starsToUnlock > totalStar) continue;
        // A bought song was open already, whatever its star price.
        if (std::find(bought.begin(), bought.end(), song.storeID) != bought.end()) continue;
        model.newlyUnlockedSongs.push_back(song);
    }
    return model;
}

}  // namespace Vantu::Keyfall
