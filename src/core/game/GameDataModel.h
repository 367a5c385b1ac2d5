#pragma once
// The small persistent game record, file "state".
#include <cstdint>
#include <string>

#include "platform/Json.h"

namespace Vantu::Keyfall {

class GameDataModel {
public:
    int32_t numStart = 0;  // launches; one more on every load
    std::string lastPlaySongID;

    MUVRA_RECORD(GameDataModel, numStart, lastPlaySongID)
};

}  // namespace Vantu::Keyfall
