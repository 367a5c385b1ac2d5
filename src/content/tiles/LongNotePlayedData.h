/*
 * Groups three times, a note index and two flags, each also named in MUVRA_RECORD.
 */
#pragma once
// State of one held long tile.
#include <cstdint>

#include "platform/Json.h"

namespace Vantu::Keyfall {

class LongNotePlayedData {
public:
    float timeStampBeginTouch = 0;
    float timeStartPlayFirstNote = 0;
    float timeStampOfFirstNote = 0;
    // -1 is no valid index, so a fresh record differs from note 0.
    int32_t noteDataPlayedIndex = -1;
    bool touchRelease = false;
    bool isScored = false;

    MUVRA_RECORD(LongNotePlayedData, timeStampBeginTouch, timeStartPlayFirstNote, timeStampOfFirstNote,
                 noteDataPlayedIndex, touchRelease, isScored)
};

}  // namespace Vantu::Keyfall
