#pragma once
// One tile of a song's tile list and the notes it plays when touched.
#include <cstdint>
#include <vector>

#include "content/tiles/NoteData.h"
#include "content/tiles/TileType.h"
#include "platform/Json.h"

namespace Vantu::Keyfall {

class TileData {
public:
    std::vector<NoteData> notes;          // in playback order
    TileType type = TileType::Empty;      // Normal or LongNote
    TileType subType = TileType::Normal;  // Normal, Dual or Big
    float soundDelay = 0;                 // handed to the note player with the notes
    float startTime = 0;                  // seconds from song start of the first note
    float startTimeInTicks = 0;
    int32_t durationInTicks = 0;
    float duration = 0;  // seconds
    int32_t score = 0;   // set by the engine when it places the tile
    int32_t index = 0;

    MUVRA_RECORD(TileData, notes, type, subType, soundDelay, startTime, startTimeInTicks, durationInTicks,
                 duration, score, index)
};

}  // namespace Vantu::Keyfall
