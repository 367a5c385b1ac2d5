#pragma once
// A prepared tile list: the root of the tile-data document.
#include <cstdint>
#include <vector>

#include "content/tiles/SongDataModel.h"
#include "content/tiles/TileData.h"
#include "platform/Json.h"

namespace Vantu::Keyfall {

class SongTileData {
public:
    SongDataModel songDataModel;  // copy of the song's record; its version is the list's version
    std::vector<TileData> titledata;
    float BPM = 0;
    int32_t tickPerQuarterNote = 0;
    int32_t denominator = 0;  // time-signature denominator exponent

    MUVRA_RECORD(SongTileData, songDataModel, titledata, BPM, tickPerQuarterNote, denominator)
};

}  // namespace Vantu::Keyfall
