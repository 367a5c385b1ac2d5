#pragma once
// The player's replays in the data folder: the last ten runs ("last/<n>.mvr", the newest the highest
// number) and the best run of each song ("best/<storeID>.mvr", the highest score). A replay is kept
// whole or not at all (written beside and renamed), and only a whole, readable one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantu::Keyfall {

class ReplayKeeper {
public:
    static constexpr size_t LAST_KEPT = 10;

    // `folder`: where the replays live, e.g. the writable data folder + "/replays".
    explicit ReplayKeeper(std::string folder) : folder_(std::move(folder)) {}

    struct Kept {
        std::string lastPath;
        bool best = false;  // it is now its song's best
    };
    // Keeps a finished replay as the newest of the last runs (the oldest beyond ten go) and as its
    // song's best when its score beats the kept best's. Null with a reason when it is not a replay or
    // cannot be written.
    std::optional<Kept> Keep(std::string_view replay, std::string* error = nullptr) const;

    // The song's best run's file, "" when none is kept.
    std::string BestPath(std::string_view storeID) const;
    // The last runs' files, the newest first.
    std::vector<std::string> Last() const;

    // A storeID as a file name: letters, digits, '-' and '_' as they are, every other byte as "%XX", so
    // that no name leads out of the folder.
    static std::string FileNameOf(std::string_view storeID);

private:
    std::string folder_;
};

}  // namespace Vantu::Keyfall
