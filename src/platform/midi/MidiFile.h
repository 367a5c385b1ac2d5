#pragma once
// A standard MIDI file as the game reads it: the header's timing and every track's events at absolute
// ticks, in file order. Plain data; a MidiFileReader fills it.
#include <cstdint>
#include <vector>

namespace Platform {

struct MidiEvent {
    static constexpr uint8_t META = 0xFF;
    static constexpr uint8_t META_TEMPO = 0x51;
    static constexpr uint8_t META_TIME_SIGNATURE = 0x58;
    static constexpr uint8_t META_END_OF_TRACK = 0x2F;

    int64_t tick = 0;              // absolute, from the start of the track
    uint8_t status = 0;            // 0x80..0xEF channel messages, 0xF0/0xF7 system exclusive, 0xFF meta
    uint8_t metaType = 0;          // meta events only
    uint8_t data1 = 0;             // channel messages: first data byte (note number for notes)
    uint8_t data2 = 0;             // channel messages: second data byte (velocity for notes)
    std::vector<uint8_t> payload;  // meta and system exclusive data bytes, length prefix removed

    bool IsMeta() const { return status == META; }
    bool IsChannel() const { return status >= 0x80 && status < 0xF0; }
    // A note-on of velocity 0 is a note-off, as every sequencer writes it for running status.
    bool IsNoteOn() const { return (status & 0xF0) == 0x90 && data2 > 0; }
    bool IsNoteOff() const { return (status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && data2 == 0); }
    int NoteNumber() const { return data1; }
    int Velocity() const { return data2; }
    int Channel() const { return status & 0x0F; }
    bool IsTempo() const { return IsMeta() && metaType == META_TEMPO; }
    bool IsTimeSignature() const { return IsMeta() && metaType == META_TIME_SIGNATURE; }
    // Microseconds per quarter note of a tempo event; 0 when its payload is shorter than three bytes.
    uint32_t MicrosecondsPerQuarterNote() const {
        if (payload.size() < 3) return 0;
        return (uint32_t(payload[0]) << 16) | (uint32_t(payload[1]) << 8) | payload[2];
    }
};

struct MidiTrack {
    std::vector<MidiEvent> events;  // in file order, ticks never decreasing
};

struct MidiFile {
    int format = 0;               // 0, 1 or 2
    int ticksPerQuarterNote = 0;  // always positive in a file a reader accepted
    std::vector<MidiTrack> tracks;
};

}  // namespace Platform
