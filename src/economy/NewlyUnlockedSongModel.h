#pragma once
// The songs the run just finished unlocked by stars, for the unlocked-songs popup.
#include <string>
#include <vector>

#include "content/tiles/SongDataModel.h"

namespace Vantu::Keyfall {

class NewlyUnlockedSongModel {
public:
    std::vector<SongDataModel> newlyUnlockedSongs;

    // The catalogue's songs, in order, whose star price lies in (oldStar, totalStar] and that were not
    // bought; empty when the total did not grow.
    static NewlyUnlockedSongModel Collect(int oldStar, int totalStar,
                                          const std::vector<SongDataModel>& catalogue,
                                          const std::vector<std::string>& bought);
};

}  // namespace Vantu::Keyfall
