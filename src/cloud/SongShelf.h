#pragma once
// The songs the service can replay a posted run of: the catalogue ("store.csv") and each song's tile
// document ("<storeID>.bytes"), read once at start from the content folders the operator names (the
// content server's folder and the game's built-in songs). A request only ever names a song by its
// storeID, which is looked up here: it never becomes a path.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/tiles/SongDataModel.h"

namespace Cloud {

class SongShelf {
public:
    struct Song {
        Vantu::Keyfall::SongDataModel record;
        std::string document;  // the tile document's bytes
    };

    // `folders`: searched in order for the catalogue (the first "store.csv") and for each song's
    // document (in the folder itself or its "songs" folder). nullopt and *error when no catalogue is
    // found or a song of it has no document.
    static std::optional<SongShelf> Load(const std::vector<std::filesystem::path>& folders,
                                         std::string* error);

    // The characters a storeID may have: letters, digits, '_' and '-', 1 to 64 of them.
    static bool IsStoreID(const std::string& id);

    const Song* Find(const std::string& storeID) const;
    const std::map<std::string, Song>& songs() const { return songs_; }

private:
    std::map<std::string, Song> songs_;
};

}  // namespace Cloud
