#pragma once
// The game's standard MIDI file reader, written for outside input: every length is checked against
// the bytes that are there, nothing aborts, and a bad file is refused with a reason. (libsmf, the
// obvious library, aborts the process on some malformed files and leaks on refused ones.)
#include "platform/midi/MidiFileReader.h"

namespace Platform {

class StandardMidiFileReader : public MidiFileReader {
public:
    bool Read(std::span<const uint8_t> bytes, MidiFile& out, std::string* error = nullptr) const override;

    // Installs a process-wide instance as the game's reader and returns it.
    static const StandardMidiFileReader& Install();
};

}  // namespace Platform
