/*
 * Turns a MidiFile into the bytes of a standard MIDI file: a header chunk, then one chunk per
 * track. A track is built in its own buffer first, because its length comes before its data. The
 * small builder functions make events at absolute ticks, and Write turns those into the deltas the
 * format stores, so a track's events must already be in time order.
 */
#include "platform/midi/MidiFileWriter.h"

#include <initializer_list>

namespace Platform {
namespace {

// Splits the value into 7-bit groups, lowest first, and writes them in reverse with the high bit
// set on all but the last byte: 200 becomes 0x81 0x48. Zero still gives one byte, and the 28-bit
// mask guarantees that four groups are enough.
void PutVarLen(std::vector<uint8_t>& out, uint64_t value) {
    value &= 0x0FFFFFFF;  // the format's largest quantity
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value && n < 4);
    while (n-- > 0) out.push_back(uint8_t(groups[n] | (n ? 0x80 : 0)));
}

// MIDI files store numbers with the highest byte first.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void PutBytes(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) out.push_back(b);
}

// Program change and channel pressure carry one data byte, the other channel messages two.
int DataBytesOf(uint8_t status) {
    uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

}  // namespace

std::vector<uint8_t> MidiFileWriter::Write(const MidiFile& file) {
    std::vector<uint8_t> out;
    PutBytes(out, {'M', 'T', 'h', 'd'});
    // Length of the three 16-bit fields that follow.
    Put32(out, 6);
    Put16(out, uint32_t(file.format));
    Put16(out, uint32_t(file.tracks.size()));
    // The top bit must stay clear: set, it would mean SMPTE timing instead of ticks per quarter
    // note.
    Put16(out, uint32_t(file.ticksPerQuarterNote) & 0x7FFF);
    for (const MidiTrack& track : file.tracks) {
        std::vector<uint8_t> body;
        int64_t last = 0;
        bool ended = false;
        for (const MidiEvent& e : track.events) {
            if (ended) break;
            // An event earlier than the one before it gets delta 0, as a delta cannot be negative.
            // Ticks 0, 480, 240 are written as 0, 480, 0, so the last one lands at 480.
            int64_t delta = e.tick > last ? e.tick - last : 0;
            PutVarLen(body, uint64_t(delta));
            last += delta;
            // Written for every event, so running status is never used.
            body.push_back(e.status);
            if (e.IsMeta()) {
                body.push_back(e.metaType);
                PutVarLen(body, e.payload.size());
                body.insert(body.end(), e.payload.begin(), e.payload.end());
                ended = e.metaType == MidiEvent::META_END_OF_TRACK;
            } else if (e.IsChannel()) {
                body.push_back(e.data1 & 0x7F);
                if (DataBytesOf(e.status) == 2) body.push_back(e.data2 & 0x7F);
            } else {
                PutVarLen(body, e.payload.size());
                body.insert(body.end(), e.payload.begin(), e.payload.end());
            }
        }
        // Each track has to finish with exactly one end marker: events after the first are
        // dropped, and a missing one is added here.
        if (!ended) PutBytes(body, {0x00, 0xFF, MidiEvent::META_END_OF_TRACK, 0x00});
        PutBytes(out, {'M', 'T', 'r', 'k'});
        Put32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

MidiEvent MidiFileWriter::NoteOn(int64_t tick, int channel, int note, int velocity) {
    MidiEvent e;
    e.tick = tick;
    e.status = uint8_t(0x90 | (channel & 0x0F));
    e.data1 = uint8_t(note & 0x7F);
    // Masked, not clamped: velocity 128 would become 0, which makes the event a note-off.
    e.data2 = uint8_t(velocity & 0x7F);
    return e;
}

MidiEvent MidiFileWriter::NoteOff(int64_t tick, int channel, int note, int velocity) {
    MidiEvent e;
    e.tick = tick;
    e.status = uint8_t(0x80 | (channel & 0x0F));
    e.data1 = uint8_t(note & 0x7F);
    e.data2 = uint8_t(velocity & 0x7F);
    return e;
}

MidiEvent MidiFileWriter::ProgramChange(int64_t tick, int channel, int program) {
    MidiEvent e;
    e.tick = tick;
    e.status = uint8_t(0xC0 | (channel & 0x0F));
    e.data1 = uint8_t(program & 0x7F);
    return e;
}

MidiEvent MidiFileWriter::Meta(int64_t tick, uint8_t type, std::vector<uint8_t> payload) {
    MidiEvent e;
    e.tick = tick;
    e.status = MidiEvent::META;
    e.metaType = type;
    e.payload = std::move(payload);
    return e;
}

MidiEvent MidiFileWriter::Tempo(int64_t tick, uint32_t mpqn) {
    // Three bytes, highest first: 500000 microseconds, or 120 beats a minute, is 0x07 0xA1 0x20.
    return Meta(tick, MidiEvent::META_TEMPO, {uint8_t(mpqn >> 16), uint8_t(mpqn >> 8), uint8_t(mpqn)});
}

MidiEvent MidiFileWriter::TimeSignature(int64_t tick, int numerator, int denominatorExponent) {
    // The denominator is given as a power of two, so 6/8 is passed as 6 and 3.
    return Meta(tick, MidiEvent::META_TIME_SIGNATURE,
                {uint8_t(numerator), uint8_t(denominatorExponent), 24, 8});
}

MidiEvent MidiFileWriter::TrackName(int64_t tick, const std::string& name) {
    return Meta(tick, 0x03, std::vector<uint8_t>(name.begin(), name.end()));
}

}  // namespace Platform
