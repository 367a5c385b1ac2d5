/*
 * Looks up a song by ID, scanning the full list from the front.
 */
#include "content/catalogue/StoreDataModel.h"

namespace Vantu::Keyfall {

const SongDataModel* StoreDataModel::GetSongDataModelById(int32_t id) const {
    for (const auto& song : listAllSongs)
        if (song.ID == id) return &song;
    return nullptr;
}

SongDataModel* StoreDataModel::GetSongDataModelById(int32_t id) {
    // Shares the const search; casting back is valid because this object is not const.
    return const_cast<SongDataModel*>(static_cast<const StoreDataModel&>(*this).GetSongDataModelById(id));
}

}  // namespace Vantu::Keyfall
