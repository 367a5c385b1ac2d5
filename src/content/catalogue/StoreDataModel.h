#pragma once
// The song catalogue: every song in table order, and the hot and new songs picked out of it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "content/tiles/SongDataModel.h"
#include "platform/Json.h"

namespace Vantu::Keyfall {

class StoreDataModel {
public:
    // The version file's store number plus 4 for a downloaded catalogue.
    int32_t version = 0;
    std::vector<SongDataModel> listAllSongs;
    // Copies of the songs of type Hot and New: the catalogue is replaced whole, never edited in place.
    std::vector<SongDataModel> listHotSongs;
    std::vector<SongDataModel> listNewSongs;

    // The first song with this ID, or null.
    const SongDataModel* GetSongDataModelById(int32_t id) const;
    SongDataModel* GetSongDataModelById(int32_t id);

    MUVRA_RECORD(StoreDataModel, version, listAllSongs, listHotSongs, listNewSongs)
};

}  // namespace Vantu::Keyfall
