/*
 * Tests loading in the MIDI player: the delayed start-up, the grouping of notes into chords and
 * the handling of bad input. The fixture installs the standard file reader before each test, and
 * the player is reached through its shared instance. Songs are written to a temporary file or
 * passed as bytes, and the results are read from notesData and queueNoteData.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "backends/midi/StandardMidiFileReader.h"
#include "content/audio/AudioManager.h"
#include "content/audio/MidiPlayer.h"
#include "platform/midi/MidiFileWriter.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using Vantu::Utils::AudioManager;
using Vantu::Utils::MidiPlayer;

namespace {

class MidiPlayerTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override { Platform::StandardMidiFileReader::Install(); }
    MidiPlayer& player = MidiPlayer::Instance();
};

}  // namespace

TEST_F(MidiPlayerTest, LoadingTakesOneFrameThenCallsBackAndRaisesTheEffectsVolume) {
    int completions = 0;
    // Cleared first, so that finding it true later proves that loading set it.
    player.shouldPlay = false;
    player.Initialize([&] { ++completions; });
    player.Initialize([&] { ++completions; });  // already loading: nothing more
    EXPECT_FLOAT_EQ(AudioManager::Instance().Volume(), 0.8f);
    EXPECT_FALSE(player.IsInitialized());
    host.Step();
    EXPECT_TRUE(player.IsInitialized());
    EXPECT_TRUE(player.shouldPlay);
    EXPECT_EQ(completions, 1);
}

TEST_F(MidiPlayerTest, FirstTrackNotesGroupIntoChordsInTimeOrder) {
    using Platform::MidiFileWriter;
    Platform::MidiFile file;
    file.format = 1;
    file.ticksPerQuarterNote = 480;
    auto& melody = file.tracks.emplace_back().events;
    const int chords[][2] = {{0, 60}, {0, 48}, {480, 64}, {480, 67}, {960, 72}};
    for (auto [tick, note] : chords) melody.push_back(MidiFileWriter::NoteOn(tick, 0, note, 100));
    // The notes all end together at tick 1200 and so overlap; only their start ticks can separate
    // the chords.
    for (auto [tick, note] : chords) melody.push_back(MidiFileWriter::NoteOff(1200, 0, note));
    // The melody reference is finished with by now, because adding a track may move the earlier
    // ones.
    file.tracks.emplace_back().events = {MidiFileWriter::NoteOn(240, 1, 30, 100),
                                         MidiFileWriter::NoteOff(300, 1, 30)};

    MuvraTest::TempDirectory dir;
    auto bytes = MidiFileWriter::Write(file);
    auto path = dir.Write("background.mid", std::string(bytes.begin(), bytes.end()));
    player.LoadSong(path.string(), true);
    ASSERT_TRUE(player.notesData.has_value());
    EXPECT_EQ(player.notesData->size(), 5u);
    // Ticks 0, 480 and 960 give three chords, with notes in file order, so 60 stays ahead of 48.
    // Note 30 at tick 240 belongs to the second track and is left out.
    EXPECT_EQ(player.queueNoteData, (std::deque<std::vector<int>>{{60, 48}, {64, 67}, {72}}));
}

TEST_F(MidiPlayerTest, EmptyOrUnreadableMidiLeavesNotesAndQueueAlone) {
    // The queue is seeded so that a load which cleared it would be noticed. The three inputs are
    // no bytes, a header cut short after its tag, and a file that does not exist.
    player.queueNoteData = {{1}};
    player.LoadSong(std::span<const uint8_t>{});
    const std::vector<uint8_t> garbage = {'M', 'T', 'h', 'd', 1, 2, 3};
    player.LoadSong(garbage);
    player.LoadSong("no_such_file.mid", false);
    EXPECT_FALSE(player.notesData.has_value());
    EXPECT_EQ(player.queueNoteData, (std::deque<std::vector<int>>{{1}}));
}
