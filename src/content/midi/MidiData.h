#pragma once
// What one MIDI file gives the game: its timing and the notes of each track.
#include <map>
#include <string>
#include <vector>

#include "content/tiles/NoteData.h"

class MidiData {
public:
    std::string songName;  // not filled by the reader
    float beatsPerMinute = 0;
    float deltaTickPerQuarterNote = 0;               // ticks per quarter note from the file header
    int denominator = 0;                             // time-signature denominator exponent (2 = quarter note)
    float delay = 0;                                 // not filled by the reader
    std::map<int, std::vector<NoteData>> notesData;  // by track position, 0 = first track
};
