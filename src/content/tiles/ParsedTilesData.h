#pragma once
// A versioned tile list of the document's shape; kept for saved data that may carry it.
#include <cstdint>
#include <vector>

#include "content/tiles/TileData.h"
#include "platform/Json.h"

namespace Vantu::Keyfall {

class ParsedTilesData {
public:
    int32_t version = 0;
    std::vector<TileData> listTiles;

    MUVRA_RECORD(ParsedTilesData, version, listTiles)
};

}  // namespace Vantu::Keyfall
