/*
 * Feeds hand-built bytes, writer output and one corpus file to StandardMidiFileReader and checks
 * the events or the error that come back. Header, Track and Cat assemble a file from its chunks,
 * so a test spells out just the event bytes it cares about. Well-formed input is compared event by
 * event at absolute ticks, while the malformed cases run through one parameterized test that
 * expects an exact message and no tracks. The last tests cover damaged files that are still read
 * as far as they go.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/midi/StandardMidiFileReader.h"
#include "platform/midi/MidiFileWriter.h"

using Platform::MidiEvent;
using Platform::MidiFile;
using Bytes = std::vector<uint8_t>;

namespace {

// MIDI stores numbers with the high byte first, hence the shifts. The chunk length is 6, for the
// three 16-bit fields after it.
Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            6,
            uint8_t(format >> 8),
            uint8_t(format),
            uint8_t(tracks >> 8),
            uint8_t(tracks),
            uint8_t(division >> 8),
            uint8_t(division)};
}

// declaredExtra is added to the length field alone, not to the body, so a test can claim more
// bytes than the file holds.
Bytes Track(const Bytes& body, int declaredExtra = 0) {
    uint32_t n = uint32_t(int(body.size()) + declaredExtra);
    Bytes out{'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    out.reserve(out.size() + body.size());  // also keeps GCC 12's bounds check from a false warning
    for (uint8_t b : body) out.push_back(b);
    return out;
}

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StandardMidiFileReader, ReadsRunningStatusMetaAndSysexAtAbsoluteTicks) {
    // Times are deltas with seven bits to a byte, and a set top bit means that another byte
    // follows: 0x81 0x00 is 1 * 128 + 0 = 128, which puts the third event at 96 + 128 = 224. That
    // event has no status byte either and still uses the 0x90 of the first.
    Bytes body{0x00, 0x90, 60,   100,  // note-on
               0x60, 62,   80,         // running status after 96 ticks
               0x81, 0x00, 60,   0,    // delta 128, velocity 0
               0x00, 0xFF, 0x51, 3,    0x07, 0xA1, 0x20, 0x00,
               0xF0, 2,    0x7E, 0xF7, 0x00, 0xC3, 5,         // program change: one data byte
               0x00, 0xD3, 40,                                // channel pressure: one data byte too
               0x00, 0xFF, 0x2F, 0x00, 0x00, 0x90, 1,    1};  // after the end of the track: not read
    // The XYZW chunk has an unknown type and a length of 2; the reader has to step over it to find
    // the track.
    Bytes file = Cat(Cat(Header(0, 1, 96), Bytes{'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 9, 9}), Track(body));
    MidiFile out;
    std::string error;
    ASSERT_TRUE(Platform::StandardMidiFileReader().Read(file, out, &error)) << error;
    EXPECT_EQ(out.ticksPerQuarterNote, 96);
    ASSERT_EQ(out.tracks.size(), 1u);
    const auto& e = out.tracks[0].events;
    ASSERT_EQ(e.size(), 8u);
    EXPECT_TRUE(e[0].IsNoteOn());
    EXPECT_EQ(e[1].tick, 96);
    EXPECT_EQ(e[1].NoteNumber(), 62);
    EXPECT_EQ(e[1].Velocity(), 80);
    EXPECT_EQ(e[2].tick, 224);
    // A note-on with velocity 0 counts as a note-off.
    EXPECT_TRUE(e[2].IsNoteOff());
    // The payload 07 A1 20 is 0x07A120 = 500000 microseconds, or 120 beats a minute.
    EXPECT_EQ(e[3].MicrosecondsPerQuarterNote(), 500000u);
    EXPECT_EQ(e[4].status, 0xF0);
    EXPECT_EQ(e[4].payload, (Bytes{0x7E, 0xF7}));
    EXPECT_EQ(e[5].status, 0xC3);
    EXPECT_EQ(e[5].data1, 5);
    EXPECT_EQ(e[6].status, 0xD3);
    EXPECT_EQ(e[6].data1, 40);
    EXPECT_EQ(e[7].metaType, MidiEvent::META_END_OF_TRACK);
}

TEST(StandardMidiFileReader, ReadsBackWhatTheWriterWrote) {
    MidiFile file{1, 480, {{}, {}}};
    file.tracks[0].events = {Platform::MidiFileWriter::TimeSignature(0, 3, 2),
                             Platform::MidiFileWriter::Tempo(0, 600000)};
    file.tracks[1].events = {Platform::MidiFileWriter::ProgramChange(0, 1, 40),
                             Platform::MidiFileWriter::NoteOn(0x200000, 1, 72, 99),
                             Platform::MidiFileWriter::NoteOff(0x200010, 1, 72, 64)};
    MidiFile back;
    ASSERT_TRUE(Platform::StandardMidiFileReader().Read(Platform::MidiFileWriter::Write(file), back));
    ASSERT_EQ(back.tracks.size(), 2u);
    ASSERT_EQ(back.tracks[1].events.size(), 4u);  // with the End of Track the writer adds
    EXPECT_EQ(back.tracks[0].events[1].MicrosecondsPerQuarterNote(), 600000u);
    EXPECT_EQ(back.tracks[1].events[1].tick, 0x200000);
    EXPECT_EQ(back.tracks[1].events[2].tick, 0x200010);
    // The release velocity survives, which a note-off written as a note-on with velocity 0 would
    // lose.
    EXPECT_EQ(back.tracks[1].events[2].Velocity(), 64);
    EXPECT_EQ(back.tracks[1].events[2].Channel(), 1);
}

struct BadFile {
    const char* what;
    Bytes bytes;
    const char* error;
};

class StandardMidiFileReaderRefuses : public testing::TestWithParam<BadFile> {};

TEST_P(StandardMidiFileReaderRefuses, WithAReasonAndNothingRead) {
    MidiFile out;
    out.format = 1;
    std::string error;
    EXPECT_FALSE(Platform::StandardMidiFileReader().Read(GetParam().bytes, out, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(out.tracks.empty());
    EXPECT_EQ(out.ticksPerQuarterNote, 0);
}

// The cases break one thing at a time. 0xE728 has its top bit set, which marks a division in SMPTE
// frames. The header in "no tracks" announces two, but no chunk follows. The meta event declares 8
// bytes with 2 left, and the system exclusive 127 with 1 left. The delta has its continuation bit
// set in four bytes, the most a MIDI delta may have.
INSTANTIATE_TEST_SUITE_P(
    Malformed, StandardMidiFileReaderRefuses,
    testing::Values(
        BadFile{"empty", {}, "not a standard MIDI file"},
        BadFile{"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "truncated MIDI header"},
        BadFile{"smpte", Cat(Header(0, 1, 0xE728), Track({0, 0xFF, 0x2F, 0})),
                "MIDI file timed in SMPTE frames, not ticks"},
        BadFile{"zero division", Cat(Header(0, 1, 0), Track({0, 0xFF, 0x2F, 0})),
                "MIDI file with 0 ticks per quarter note"},
        BadFile{"format 3", Cat(Header(3, 1, 96), Track({})), "unknown MIDI file format"},
        BadFile{"no tracks", Header(1, 2, 96), "MIDI file without tracks"},
        BadFile{"meta longer than the track", Cat(Header(0, 1, 96), Track({0, 0xFF, 0x58, 8, 4, 2})),
                "truncated meta event"},
        BadFile{"data byte first", Cat(Header(0, 1, 96), Track({0, 60, 100})), "data byte without a status"},
        BadFile{"cut note", Cat(Header(0, 1, 96), Track({0, 0x90, 60})), "truncated channel message"},
        BadFile{"status inside a note", Cat(Header(0, 1, 96), Track({0, 0x90, 60, 0x90})),
                "status byte where a data byte belongs"},
        BadFile{"endless delta", Cat(Header(0, 1, 96), Track({0x80, 0x80, 0x80, 0x80, 0x00})),
                "truncated event time"},
        BadFile{"sysex past the end", Cat(Header(0, 1, 96), Track({0, 0xF0, 0x7F, 1})),
                "truncated system exclusive"},
        BadFile{"system common", Cat(Header(0, 1, 96), Track({0, 0xF2, 1, 1})),
                "system message inside a track"}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "cut
        // note" becomes "cut_note". Names must also stay distinct after this.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(StandardMidiFileReader, ReadsATrackWhoseLengthOverrunsTheFile) {
    // The track claims 8 + 1000 bytes. Both events are whole, so they are kept, and no End of
    // Track is made up for the missing one.
    Bytes file = Cat(Header(0, 1, 96), Track({0, 0x90, 60, 100, 10, 0x80, 60, 0}, 1000));
    MidiFile out;
    ASSERT_TRUE(Platform::StandardMidiFileReader().Read(file, out));
    ASSERT_EQ(out.tracks.size(), 1u);
    EXPECT_EQ(out.tracks[0].events.size(), 2u);
}

TEST(StandardMidiFileReader, SurvivesTheFileThatAbortsLibsmf) {
    std::ifstream in(std::string(MUVRA_SOURCE_DIR) + "/fuzz/corpus/midi_file/bad_time_signature_length.mid",
                     std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A corpus file that cannot be opened leaves no bytes; stopping here keeps that apart from a
    // reader failure.
    ASSERT_FALSE(bytes.empty());
    MidiFile out;
    std::string error;
    // A time signature declared 8 bytes long swallows the End of Track; what follows the first track
    // is no chunk at all, so the reading stops there with the one track it has.
    ASSERT_TRUE(Platform::StandardMidiFileReader().Read(bytes, out, &error)) << error;
    ASSERT_EQ(out.tracks.size(), 1u);
    ASSERT_EQ(out.tracks[0].events.size(), 2u);
    EXPECT_TRUE(out.tracks[0].events[1].IsTimeSignature());
    EXPECT_EQ(out.tracks[0].events[1].payload.size(), 8u);
}

}  // namespace
