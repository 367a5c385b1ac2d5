/*
 * Works on two copies of the player's record in memory and saves nothing. One function marks which
 * of four counters differ; the other folds one copy's lists and best scores into the other,
 * matching entries by name.
 */
#include "core/profile/UserDataManager.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Vantu::Keyfall {

std::optional<UserDataModel> UserDataManager::CompareModels(const UserDataModel& cloud,
                                                            const UserDataModel& device) {
    // Each comparison result lands in an integer field as 1 or 0, so life 20 against 15 gives 1,
    // not the difference of 5.
    UserDataModel diff;
    diff.diamond = cloud.diamond != device.diamond;
    diff.stars = cloud.stars != device.stars;
    diff.crowns = cloud.crowns != device.crowns;
    diff.life = cloud.life != device.life;
    if (!diff.diamond && !diff.stars && !diff.crowns && !diff.life) return std::nullopt;
    return diff;
}

namespace {
void MergeNames(std::vector<std::string>& into, const std::vector<std::string>& from) {
    std::unordered_set<std::string> have(into.begin(), into.end());
    // The insert reports true just for a name not yet seen, so a name repeated in `from` is still
    // added once.
    for (const auto& name : from)
        if (have.insert(name).second) into.push_back(name);
}
}  // namespace

void UserDataManager::MergeGrowingFields(UserDataModel& chosen, const UserDataModel& other) {
    MergeNames(chosen.listBoughtSongs, other.listBoughtSongs);
    MergeNames(chosen.collectedRewards, other.collectedRewards);
    std::unordered_map<std::string, size_t> index;
    for (size_t i = 0; i < chosen.listHighscore.size(); ++i)
        index.emplace(chosen.listHighscore[i].itemName, i);
    for (const auto& theirs : other.listHighscore) {
        auto it = index.find(theirs.itemName);
        if (it == index.end()) {
            // Taken before the push, while size() is still the new entry's position, so a repeat
            // of the song merges into it.
            index.emplace(theirs.itemName, chosen.listHighscore.size());
            chosen.listHighscore.push_back(theirs);
            continue;
        }
        auto& mine = chosen.listHighscore[it->second];
        // Each maximum stands alone: 900 points with 2 stars and 700 with 3 give 900 and 3.
        mine.highestScore = std::max(mine.highestScore, theirs.highestScore);
        mine.highestStar = std::max(mine.highestStar, theirs.highestStar);
        mine.highestCrown = std::max(mine.highestCrown, theirs.highestCrown);
    }
}

}  // namespace Vantu::Keyfall
