#pragma once
// Writes a MidiFile as standard MIDI file bytes: the content pipeline's songs and the tests' files.
// Events are written in the order given (ticks must not decrease within a track), without running
// status; every track ends with an End of Track event, added when the track has none.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/midi/MidiFile.h"

namespace Platform {

class MidiFileWriter {
public:
    static std::vector<uint8_t> Write(const MidiFile& file);

    // Event builders for the common cases.
    static MidiEvent NoteOn(int64_t tick, int channel, int note, int velocity);
    static MidiEvent NoteOff(int64_t tick, int channel, int note, int velocity = 0);
    static MidiEvent ProgramChange(int64_t tick, int channel, int program);
    static MidiEvent Tempo(int64_t tick, uint32_t microsecondsPerQuarterNote);
    // denominatorExponent: 2 for quarter notes, 3 for eighths.
    static MidiEvent TimeSignature(int64_t tick, int numerator, int denominatorExponent);
    static MidiEvent Meta(int64_t tick, uint8_t type, std::vector<uint8_t> payload);
    static MidiEvent TrackName(int64_t tick, const std::string& name);
};

}  // namespace Platform
