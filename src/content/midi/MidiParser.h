#pragma once
// Reads a standard MIDI file into note records, one list per track.
#include <cstdint>
#include <span>
#include <vector>

#include "content/midi/MidiData.h"

namespace Platform {
struct MidiFile;
}

class MidiParser {
public:
    static constexpr float DEFAULT_BPM = 120;
    static constexpr uint32_t DEFAULT_MPQN = 500000;
    static constexpr int DEFAULT_DENOMINATOR = 2;
    static constexpr size_t TRACK_CAPACITY = 100;

    // Fills levelData from the bytes of a MIDI file, reading only the track positions in tracksToParse
    // when it is given. 0 when read; -1 (and an error in the log, levelData untouched) when the bytes
    // are not a MIDI file the installed reader accepts, or when no reader is installed.
    static int ParseNotesData(std::span<const uint8_t> midiData, MidiData& levelData,
                              const std::vector<int>* tracksToParse = nullptr);
    // The same over a file that has already been read.
    static void ParseNotesData(const Platform::MidiFile& file, MidiData& levelData,
                               const std::vector<int>* tracksToParse = nullptr);

    // Tempo figure of a file: 2^denominator × 0.25 × (60,000,000 ÷ MPQN in whole numbers), rounded
    // half to even, so 4/4 at 500,000 µs is 120 and the same beat over eighth notes is 240.
    static float TempoOf(uint32_t microsecondsPerQuarterNote, int denominator);
};
