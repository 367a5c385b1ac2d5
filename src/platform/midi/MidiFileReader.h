#pragma once
// The standard MIDI file reader the game uses. A backend installs one at start-up; game code asks
// for the installed one and never knows which library (if any) reads the bytes.
#include <cstdint>
#include <span>
#include <string>

#include "platform/midi/MidiFile.h"

namespace Platform {

class MidiFileReader {
public:
    virtual ~MidiFileReader() = default;

    // Reads a whole file. False, with a one-line reason in *error, when the bytes are not a standard
    // MIDI file with tick timing; `out` is then left empty. Never throws, never aborts.
    virtual bool Read(std::span<const uint8_t> bytes, MidiFile& out, std::string* error = nullptr) const = 0;

    // The reader game code uses; null until a backend installs one. The reader must outlive its use.
    static const MidiFileReader* Installed();
    static void Install(const MidiFileReader* reader);
};

}  // namespace Platform
