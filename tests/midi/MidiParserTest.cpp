/*
 * Builds small MIDI files in memory, turns them into bytes with MidiFileWriter and checks what
 * MidiParser makes of them: tempo, denominator and the notes of each track. The fixture installs
 * the reader the parser depends on, and its Parse helper does the round trip from file to
 * MidiData. Skipped events are checked through the captured log. The level test carries the parsed
 * data one step further, into the two note lists of a level. Expected times follow from one rule:
 * a tick lasts the microseconds per quarter divided by the ticks per quarter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "backends/midi/StandardMidiFileReader.h"
#include "content/midi/MidiLevelNotes.h"
#include "content/midi/MidiParser.h"
#include "platform/midi/MidiFileWriter.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"

using Platform::MidiFile;
using Platform::MidiFileWriter;
using Platform::MidiTrack;

namespace {

class MidiParserTest : public MuvraTest::HeadlessTest {
protected:
    // Parsing fails with -1 when no reader is installed, so this must come before any call of
    // Parse.
    void SetUp() override { Platform::StandardMidiFileReader::Install(); }

    // An empty optional leaves its event out entirely, which is how the tests reach the defaults.
    // The denominator is given as a power of two: 2 means quarters, 3 means eighths.
    static MidiTrack Conductor(std::optional<uint32_t> mpqn, std::optional<int> denominatorExponent) {
        MidiTrack t;
        if (denominatorExponent)
            t.events.push_back(MidiFileWriter::TimeSignature(0, 4, *denominatorExponent));
        if (mpqn) t.events.push_back(MidiFileWriter::Tempo(0, *mpqn));
        return t;
    }

    // A null tracks pointer reads all tracks. The result is checked with EXPECT because gtest's
    // ASSERT macros can't be used in a function that returns a value.
    static MidiData Parse(const MidiFile& file, const std::vector<int>* tracks = nullptr) {
        auto bytes = MidiFileWriter::Write(file);
        MidiData data;
        EXPECT_EQ(MidiParser::ParseNotesData(bytes, data, tracks), 0);
        return data;
    }
};

// Times are in seconds, and volume is the velocity divided by 127, so full velocity gives 1.
void ExpectNote(const NoteData& n, int tick, int durationInTick, float time, float duration, int id,
                float volume) {
    EXPECT_EQ(n.tickAppear, tick);
    EXPECT_EQ(n.durationInTick, durationInTick);
    EXPECT_FLOAT_EQ(n.timeAppear, time);
    EXPECT_FLOAT_EQ(n.duration, duration);
    EXPECT_EQ(n.nodeID, id);
    EXPECT_FLOAT_EQ(n.volume, volume);
}

// At 500000 microseconds and 480 ticks a quarter, one second is 960 ticks. The note-off at 480
// closes the note from 240, giving 240 / 960 = 0.25 s for start and length. The note from tick 0
// stays open until 960, so it lasts 1 s and comes last in the list although it started first.
TEST_F(MidiParserTest, PairsTheLaterOpenNoteOnFirstAndListsNotesInNoteOffOrder) {
    MidiFile file{1, 480, {Conductor(500000, 2), {}}};
    auto& e = file.tracks[1].events;
    e.push_back(MidiFileWriter::NoteOn(0, 0, 60, 127));
    e.push_back(MidiFileWriter::NoteOn(240, 0, 60, 64));   // same note again before its note-off
    e.push_back(MidiFileWriter::NoteOff(480, 0, 60));      // closes the one from tick 240
    e.push_back(MidiFileWriter::NoteOn(480, 1, 64, 100));  // another channel: channels are not told apart
    e.push_back(MidiFileWriter::NoteOff(720, 1, 64));
    e.push_back(MidiFileWriter::NoteOn(960, 0, 60, 0));    // velocity 0: the note-off of the first
    e.push_back(MidiFileWriter::NoteOn(1000, 0, 67, 90));  // never closed: no note

    MidiData data = Parse(file);

    EXPECT_FLOAT_EQ(data.beatsPerMinute, 120);
    EXPECT_EQ(data.denominator, 2);
    EXPECT_FLOAT_EQ(data.deltaTickPerQuarterNote, 480);
    ASSERT_EQ(data.notesData.size(), 2u);
    // The conductor track has no notes but still gets its own, empty entry.
    EXPECT_TRUE(data.notesData[0].empty());
    const auto& notes = data.notesData[1];
    ASSERT_EQ(notes.size(), 3u);
    ExpectNote(notes[0], 240, 240, 0.25f, 0.25f, 60, 64 / 127.0f);
    ExpectNote(notes[1], 480, 240, 0.5f, 0.25f, 64, 100 / 127.0f);
    ExpectNote(notes[2], 0, 960, 0.0f, 1.0f, 60, 1.0f);
}

// 250000 microseconds a quarter put tick 192, two quarters of 96, at 0.5 s. Had the slower tempo
// from tick 96 counted, the note would start at 0.25 + 1 = 1.25 s. A note that ends on its own
// start tick is kept, with length 0.
TEST_F(MidiParserTest, SecondsPerTickFollowTheFirstTempoOnly) {
    MidiFile file{1, 96, {Conductor(250000, 2), {}}};
    file.tracks[0].events.push_back(MidiFileWriter::Tempo(96, 1000000));  // later tempo: not used
    auto& e = file.tracks[1].events;
    e.push_back(MidiFileWriter::NoteOn(192, 0, 50, 127));
    e.push_back(MidiFileWriter::NoteOff(192, 0, 50));  // zero length
    e.push_back(MidiFileWriter::NoteOn(384, 0, 52, 127));
    e.push_back(MidiFileWriter::NoteOff(432, 0, 52));

    MidiData data = Parse(file);

    EXPECT_FLOAT_EQ(data.beatsPerMinute, 240);
    const auto& notes = data.notesData[1];
    ASSERT_EQ(notes.size(), 2u);
    ExpectNote(notes[0], 192, 0, 0.5f, 0.0f, 50, 1.0f);
    ExpectNote(notes[1], 384, 48, 1.0f, 0.125f, 52, 1.0f);
}

// An empty optional means that the file has no such event, which is not the same as an event
// holding the default value.
struct TempoCase {
    std::optional<uint32_t> mpqn;
    std::optional<int> denominatorExponent;
    float bpm;
    int denominator;
};

class MidiTempo : public MidiParserTest, public testing::WithParamInterface<TempoCase> {};

// The figure is 60,000,000 / mpqn with the remainder dropped, then multiplied by 2^exponent / 4
// and rounded. For 600000 and exponent 0 that is 100 × 1/4 = 25. The order matters: 400001 gives
// 149 because the remainder goes before anything is rounded.
TEST_P(MidiTempo, ScalesByTheDenominatorDropsTheRemainderAndRoundsHalfToEven) {
    const TempoCase& c = GetParam();
    MidiData data = Parse(MidiFile{1, 480, {Conductor(c.mpqn, c.denominatorExponent)}});
    EXPECT_FLOAT_EQ(data.beatsPerMinute, c.bpm);
    EXPECT_EQ(data.denominator, c.denominator);
}

// The pair 60.5 → 60 and 61.5 → 62 is needed to pin down half-to-even: always rounding halves up
// would fail the first, always rounding them down the second.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiTempo,
    testing::Values(TempoCase{std::nullopt, std::nullopt, 120, 2},  // reader defaults
                    TempoCase{std::nullopt, 3, 120, 3},             // no tempo: the default is not scaled
                    TempoCase{500000, std::nullopt, 120, 2}, TempoCase{500000, 2, 120, 2},
                    TempoCase{500000, 3, 240, 3},  // 4/8 doubles the figure
                    TempoCase{400001, 2, 149, 2},  // 149.99…: the remainder is dropped
                    TempoCase{495867, 1, 60, 1},   // 121 × 0.5 = 60.5 → 60
                    TempoCase{487804, 1, 62, 1},   // 123 × 0.5 = 61.5 → 62
                    TempoCase{600000, 0, 25, 0}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in these names and needs each to be
        // unique. Joining both values does that, as in "Mpqn500000Exponent3"; a new case must
        // differ in at least one of them.
        const TempoCase& c = info.param;
        return (c.mpqn ? "Mpqn" + std::to_string(*c.mpqn) : std::string("NoTempo")) +
               (c.denominatorExponent ? "Exponent" + std::to_string(*c.denominatorExponent)
                                      : std::string("NoSignature"));
    });

// The broken signature comes first, so the valid one after it must still be taken: exponent 3
// doubles the 120 of the tempo to 240. The stray note-off must not stop the note that follows it
// from being read.
TEST_F(MidiParserTest, SkipsAShortTimeSignatureAndAStrayNoteOffWithWarnings) {
    MidiFile file{1, 480, {{}, {}}};
    file.tracks[0].events.push_back(MidiFileWriter::Meta(0, 0x58, {4}));  // one data byte only
    file.tracks[0].events.push_back(MidiFileWriter::TimeSignature(0, 6, 3));
    file.tracks[0].events.push_back(MidiFileWriter::Tempo(0, 500000));
    auto& e = file.tracks[1].events;
    e.push_back(MidiFileWriter::NoteOff(0, 0, 61));
    e.push_back(MidiFileWriter::NoteOn(0, 0, 62, 127));
    e.push_back(MidiFileWriter::NoteOff(480, 0, 62));

    MidiData data = Parse(file);

    EXPECT_EQ(data.denominator, 3);
    EXPECT_FLOAT_EQ(data.beatsPerMinute, 240);
    ASSERT_EQ(data.notesData[1].size(), 1u);
    EXPECT_EQ(data.notesData[1][0].nodeID, 62);
    // An exact count, one warning for each skipped event, so any further warning would fail too.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Time signature with 1 data bytes at tick 0 skipped"));
    EXPECT_TRUE(log.Contains("Note-off of note 61 at tick 0 without a note-on skipped"));
}

// Open notes are forgotten when a track ends. If they carried over, the note-off at 480 would
// close note 60 of the track before and no warning would appear.
TEST_F(MidiParserTest, ANoteLeftOpenAtTheEndOfATrackIsNotClosedInTheNext) {
    MidiFile file{1, 480, {Conductor(500000, 2), {}, {}}};
    auto& first = file.tracks[1].events;
    first.push_back(MidiFileWriter::NoteOn(0, 0, 60, 127));  // never closed in its own track
    auto& second = file.tracks[2].events;
    second.push_back(MidiFileWriter::NoteOff(480, 0, 60));  // stray here: no note-on of this track
    second.push_back(MidiFileWriter::NoteOn(960, 0, 62, 127));
    second.push_back(MidiFileWriter::NoteOff(1440, 0, 62));

    MidiData data = Parse(file);

    EXPECT_TRUE(data.notesData[1].empty());
    ASSERT_EQ(data.notesData[2].size(), 1u);
    ExpectNote(data.notesData[2][0], 960, 480, 1.0f, 0.5f, 62, 1.0f);
    EXPECT_TRUE(log.Contains("Note-off of note 60 at tick 480 without a note-on skipped"));
}

// The two tracks hold different notes, 61 and 62, so a mix-up would show. The result has a single
// entry, found under the track's own number 2 and not under its place in the list asked for.
TEST_F(MidiParserTest, ReadsOnlyTheTracksAsked) {
    MidiFile file{1, 480, {Conductor(500000, 2), {}, {}}};
    for (int t = 1; t <= 2; ++t) {
        file.tracks[size_t(t)].events.push_back(MidiFileWriter::NoteOn(0, 0, 60 + t, 127));
        file.tracks[size_t(t)].events.push_back(MidiFileWriter::NoteOff(480, 0, 60 + t));
    }
    std::vector<int> only{2};
    MidiData data = Parse(file, &only);
    ASSERT_EQ(data.notesData.size(), 1u);
    ASSERT_EQ(data.notesData[2].size(), 1u);
    EXPECT_EQ(data.notesData[2][0].nodeID, 62);
}

// 77 is set beforehand so that an untouched value can be told from a default written by the
// parser; a failed read must change nothing.
TEST_F(MidiParserTest, RefusesBytesThatAreNotAMidiFileAndLeavesTheDataAlone) {
    MidiData data;
    data.beatsPerMinute = 77;
    const std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(MidiParser::ParseNotesData(text, data), -1);
    EXPECT_FLOAT_EQ(data.beatsPerMinute, 77);
    EXPECT_TRUE(log.Contains("MIDI file not read: not a standard MIDI file"));
}

// The installed reader is shared by the whole process, so it is put back before the checks.
TEST_F(MidiParserTest, WithoutAnInstalledReaderNothingIsRead) {
    const Platform::MidiFileReader* installed = Platform::MidiFileReader::Installed();
    Platform::MidiFileReader::Install(nullptr);
    MidiData data;
    int result = MidiParser::ParseNotesData(MidiFileWriter::Write(MidiFile{0, 96, {{}}}), data);
    Platform::MidiFileReader::Install(installed);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(log.Contains("MIDI file not read: no MIDI reader installed"));
}

// Track 1 becomes noteData and track 0 playbackData. The parser lists track 0 by note-off, as 64,
// 65, 40; ordering by start tick moves 40 ahead of 65. Notes 64 and 40 both start at 0 and keep
// the parser's order, so 64 stays first.
TEST_F(MidiParserTest, LevelNotesComeFromTrackOneAndTrackZeroInStartOrder) {
    MidiFile file{1, 96, {{}, {}}};
    auto& playback = file.tracks[0].events;  // a held bass note ends after the melody note above it
    playback.push_back(MidiFileWriter::NoteOn(0, 0, 40, 100));
    playback.push_back(MidiFileWriter::NoteOn(0, 0, 64, 100));
    playback.push_back(MidiFileWriter::NoteOff(96, 0, 64));
    playback.push_back(MidiFileWriter::NoteOn(96, 0, 65, 100));
    playback.push_back(MidiFileWriter::NoteOff(192, 0, 65));
    playback.push_back(MidiFileWriter::NoteOff(192, 0, 40));
    auto& melody = file.tracks[1].events;
    melody.push_back(MidiFileWriter::NoteOn(0, 0, 64, 100));
    melody.push_back(MidiFileWriter::NoteOff(96, 0, 64));
    melody.push_back(MidiFileWriter::NoteOn(96, 0, 65, 100));
    melody.push_back(MidiFileWriter::NoteOff(192, 0, 65));

    Vantu::Keyfall::LevelDataModel level;
    ASSERT_TRUE(Vantu::Keyfall::MidiLevelNotes::Fill(Parse(file), level));

    std::vector<std::pair<int, int>> playbackOrder, noteOrder;
    for (auto& n : level.playbackData) playbackOrder.push_back({n.tickAppear, n.nodeID});
    for (auto& n : level.noteData) noteOrder.push_back({n.tickAppear, n.nodeID});
    EXPECT_EQ(playbackOrder, (std::vector<std::pair<int, int>>{{0, 64}, {0, 40}, {96, 65}}));
    EXPECT_EQ(noteOrder, (std::vector<std::pair<int, int>>{{0, 64}, {96, 65}}));

    // Only track 0 is present, so Fill reports failure. The level still holds the notes of the
    // successful call above, which shows that a failed Fill empties noteData and does not leave
    // old notes in place.
    MidiData onlyOneTrack;
    onlyOneTrack.notesData[0] = level.playbackData;
    EXPECT_FALSE(Vantu::Keyfall::MidiLevelNotes::Fill(onlyOneTrack, level));
    EXPECT_TRUE(level.noteData.empty());
}

}  // namespace
