#pragma once
// A song arranged as text: a melody (the tiles) and accompaniment voices, in our own plain format
// (tools/songs/README.md). It becomes a standard MIDI file with the playback track (every note) at
// position 0 and the note track (one note or chord per tile) at position 1.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/midi/MidiFile.h"

namespace Vantu::Keyfall {

struct SongNote {
    int tick = 0;
    int length = 0;  // ticks
    int pitch = 60;  // MIDI note number
    int velocity = 100;
};

class SongSource {
public:
    static constexpr int TICKS_PER_QUARTER = 96;
    static constexpr int TICKS_PER_WHOLE = TICKS_PER_QUARTER * 4;

    std::string title;
    std::string composer;
    std::string storeID;
    int tempo = 120;    // quarter notes per minute
    int numerator = 4;  // time signature
    int denominator = 4;
    int tileNote = 8;       // one normal tile is this note value (8: an eighth)
    int melodyProgram = 0;  // General MIDI programs
    int accompanimentProgram = 0;
    std::vector<SongNote> melody;
    std::vector<std::vector<SongNote>> accompaniment;

    // False, with "line N: reason" in *error, for text that is not a song source.
    static bool Parse(std::string_view text, SongSource& out, std::string* error);

    int TicksPerTile() const { return TICKS_PER_WHOLE / tileNote; }
    int DenominatorExponent() const;
    int LengthInTicks() const;  // up to the end of the last note of any voice

    // The tiles' notes: one onset (a note, or the two highest notes of a chord) per tile, each lasting
    // until the next onset so that the board keeps time with the music; onsets that follow the last
    // kept one by less than a tile's lower limit belong to its tile and are left out.
    std::vector<SongNote> NoteTrack() const;

    // Track 0: every note (melody on channel 0, accompaniment on channel 1) with the tempo and time
    // signature; track 1: the note track. withNoteTrack false leaves track 1 out (for rendering audio).
    Platform::MidiFile ToMidi(bool withNoteTrack = true) const;
};

}  // namespace Vantu::Keyfall
