#pragma once
// The song chosen for a run, with the timing the applied tile-data document brings.
#include <cstdint>
#include <vector>

#include "content/tiles/NoteData.h"
#include "content/tiles/SongDataModel.h"
#include "platform/Json.h"

namespace Vantu::Keyfall {

class LevelDataModel {
public:
    SongDataModel songData;
    std::vector<NoteData> playbackData;  // the notes the tiles carry
    std::vector<NoteData> noteData;      // one note (or chord) per tile
    float BPM = 0;
    int32_t tickPerQuarterNote = 0;
    int32_t denominator = 0;

    MUVRA_RECORD(LevelDataModel, songData, playbackData, noteData, BPM, tickPerQuarterNote, denominator)
};

}  // namespace Vantu::Keyfall
