#pragma once
// One note of a song, as the note player receives it.
#include <cstdint>

#include "platform/Json.h"

class NoteData {
public:
    float timeAppear = 0;  // seconds from the start of the song
    int32_t nodeID = 0;    // note number 0–127
    float duration = 0;    // seconds; 0 when the length in ticks is 0 or less
    int32_t durationInTick = 0;
    int32_t tickAppear = 0;
    float volume = 0;  // note-on velocity ÷ 127

    MUVRA_RECORD(NoteData, timeAppear, nodeID, duration, durationInTick, tickAppear, volume)
};
