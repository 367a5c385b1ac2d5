#pragma once
// Fills a level's note lists from a MIDI file: the note track gives one note or chord per tile, the
// playback track the notes the tiles carry.
#include "content/midi/MidiData.h"
#include "content/tiles/LevelDataModel.h"

namespace Vantu::Keyfall {

class MidiLevelNotes {
public:
    static constexpr int NoteTrack = 1;
    static constexpr int PlaybackTrack = 0;

    // The reader lists a track's notes in the order they end; the preparation wants them in the order
    // they start, so both lists are sorted by start tick (notes starting together keep their order).
    // False, with both lists left empty, when the file has no note track.
    static bool Fill(const MidiData& midi, LevelDataModel& level);
};

}  // namespace Vantu::Keyfall
