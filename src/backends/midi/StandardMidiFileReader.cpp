/*
 * Parses a standard MIDI file held in memory into a MidiFile of tracks with absolutely timed
 * events. Read checks the header, then walks the chunks and hands the bytes of each track chunk to
 * ReadTrack, which decodes events until the end-of-track event or the end of the bytes. Both work
 * through Cursor, whose reads report failure instead of running past the end. The first malformed
 * item stops the parse, and its reason travels back through `why` to Read, which empties the
 * result.
 */
#include "backends/midi/StandardMidiFileReader.h"

#include <cstring>

namespace Platform {
namespace {

// A forward-only view of bytes it does not own. A fixed-size read or a Skip that does not fit
// returns false and leaves the position unchanged, so p_ never passes end_. Copies move
// independently, which lets one chunk be parsed without moving the cursor of the whole file.
class Cursor {
public:
    Cursor(const uint8_t* begin, size_t size) : p_(begin), end_(begin + size) {}
    size_t left() const { return size_t(end_ - p_); }
    bool empty() const { return p_ == end_; }
    const uint8_t* here() const { return p_; }
    bool Byte(uint8_t& out) {
        if (p_ == end_) return false;
        out = *p_++;
        return true;
    }
    bool Peek(uint8_t& out) const {
        if (p_ == end_) return false;
        out = *p_;
        return true;
    }
    bool Skip(size_t n) {
        if (n > left()) return false;
        p_ += n;
        return true;
    }
    bool U32(uint32_t& out) {
        if (left() < 4) return false;
        out = (uint32_t(p_[0]) << 24) | (uint32_t(p_[1]) << 16) | (uint32_t(p_[2]) << 8) | p_[3];
        p_ += 4;
        return true;
    }
    bool U16(uint16_t& out) {
        if (left() < 2) return false;
        out = uint16_t((p_[0] << 8) | p_[1]);
        p_ += 2;
        return true;
    }
    // A variable-length quantity: at most four bytes, seven bits each.
    bool VarLen(uint32_t& out) {
        // The high bit of a byte says that another follows. The bytes 0x81 0x48 give 1, then 1 *
        // 128 + 72 = 200. A fourth byte that still has the high bit set is refused, so the result
        // fits in 28 bits.
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t c;
            if (!Byte(c)) return false;
            out = (out << 7) | (c & 0x7F);
            if (!(c & 0x80)) return true;
        }
        return false;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// The low four bits of a channel status are the channel, so 0xC5 counts as 0xC0. Program change
// (0xC0) and channel pressure (0xD0) carry one data byte, the other channel messages two.
int DataBytesOf(uint8_t status) {
    uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Takes the cursor by value, so the caller's own position stays where it was. Running out of bytes
// between two events is success, even without an end-of-track event; running out inside an event
// is a failure with `why` set.
bool ReadTrack(Cursor in, MidiTrack& track, const char*& why) {
    // An event takes at least two bytes, which bounds the reservation by the input.
    track.events.reserve(in.left() / 3);
    int64_t tick = 0;
    uint8_t running = 0;
    while (!in.empty()) {
        uint32_t delta;
        if (!in.VarLen(delta)) return (why = "truncated event time"), false;
        // Files store the time since the previous event; summing makes each tick absolute from the
        // start of the track. Deltas of 0, 96 and 96 become ticks 0, 96 and 192.
        tick += delta;
        uint8_t first;
        if (!in.Byte(first)) return (why = "truncated event"), false;
        MidiEvent e;
        e.tick = tick;
        if (first < 0x80) {
            // Running status: the byte is the first data byte of another message of the last kind.
            if (!running) return (why = "data byte without a status"), false;
            e.status = running;
            e.data1 = first;
        } else if (first < 0xF0) {
            e.status = running = first;
            if (!in.Byte(e.data1)) return (why = "truncated channel message"), false;
        } else if (first == 0xFF) {
            e.status = first;
            uint32_t length;
            // The order of the tests matters: length is compared with the bytes left only after
            // VarLen has filled it, and the copy below relies on that comparison to stay inside
            // the chunk.
            if (!in.Byte(e.metaType) || !in.VarLen(length) || length > in.left())
                return (why = "truncated meta event"), false;
            e.payload.assign(in.here(), in.here() + length);
            in.Skip(length);
        } else if (first == 0xF0 || first == 0xF7) {
            e.status = first;
            // A system exclusive event cancels running status, so a data byte straight after it is
            // refused rather than read as a channel message.
            running = 0;
            uint32_t length;
            if (!in.VarLen(length) || length > in.left()) return (why = "truncated system exclusive"), false;
            e.payload.assign(in.here(), in.here() + length);
            in.Skip(length);
        } else {
            return (why = "system message inside a track"), false;
        }
        if (e.IsChannel()) {
            // With running status the first data byte is already known to be below 0x80; this
            // catches the byte read after an explicit status.
            if (e.data1 & 0x80) return (why = "status byte where a data byte belongs"), false;
            if (DataBytesOf(e.status) == 2) {
                if (!in.Byte(e.data2)) return (why = "truncated channel message"), false;
                if (e.data2 & 0x80) return (why = "status byte where a data byte belongs"), false;
            }
        }
        // Worked out before the move, because the event must not be read afterwards. The end event
        // itself is kept in the track.
        bool end = e.IsMeta() && e.metaType == MidiEvent::META_END_OF_TRACK;
        track.events.push_back(std::move(e));
        if (end) break;  // whatever follows the end of the track is not part of it
    }
    return true;
}

}  // namespace

// On failure `out` is left empty, never half filled, and `error` may be null.
bool StandardMidiFileReader::Read(std::span<const uint8_t> bytes, MidiFile& out, std::string* error) const {
    out = {};
    const char* why = nullptr;
    auto fail = [&](const char* reason) {
        out = {};
        if (error) *error = reason;
        return false;
    };
    Cursor in(bytes.data(), bytes.size());
    uint32_t headerLength = 0;
    uint16_t format = 0, trackCount = 0, division = 0;
    if (in.left() < 4 || std::memcmp(in.here(), "MThd", 4) != 0) return fail("not a standard MIDI file");
    in.Skip(4);
    if (!in.U32(headerLength) || headerLength < 6 || headerLength > in.left())
        return fail("truncated MIDI header");
    // The header gets its own cursor so that a header longer than six bytes is stepped over whole.
    // The three U16 reads below need no check because headerLength is at least 6.
    Cursor header(in.here(), headerLength);
    in.Skip(headerLength);
    header.U16(format);
    header.U16(trackCount);
    header.U16(division);
    if (format > 2) return fail("unknown MIDI file format");
    // A set top bit means the division is given in SMPTE frames. Otherwise the value is the ticks
    // per quarter note, from 1 to 32767 once zero is refused.
    if (division & 0x8000) return fail("MIDI file timed in SMPTE frames, not ticks");
    if (division == 0) return fail("MIDI file with 0 ticks per quarter note");
    out.format = format;
    out.ticksPerQuarterNote = division;
    // Chunks other than tracks are skipped, as the format asks; a file may also end early.
    while (in.left() >= 8 && out.tracks.size() < trackCount) {
        bool isTrack = std::memcmp(in.here(), "MTrk", 4) == 0;
        // The loop condition guarantees eight bytes, so this Skip and the U32 after it cannot
        // fail.
        in.Skip(4);
        uint32_t length = 0;
        in.U32(length);
        if (length > in.left()) {
            // An overlong chunk of another kind ends the walk but keeps the tracks read so far.
            if (!isTrack) break;
            length = uint32_t(in.left());  // a track chunk longer than the file: read what is there
        }
        Cursor chunk(in.here(), length);
        in.Skip(length);
        if (!isTrack) continue;
        out.tracks.emplace_back();
        if (!ReadTrack(chunk, out.tracks.back(), why)) return fail(why);
    }
    // A header that announces no tracks is accepted and gives an empty file; one that announces
    // some must yield at least one.
    if (out.tracks.empty() && trackCount > 0) return fail("MIDI file without tracks");
    return true;
}

// The reader is a function-local static, made once on the first call, so the pointer handed to the
// base class stays valid until the process exits.
const StandardMidiFileReader& StandardMidiFileReader::Install() {
    static const StandardMidiFileReader reader;
    MidiFileReader::Install(&reader);
    return reader;
}

}  // namespace Platform
