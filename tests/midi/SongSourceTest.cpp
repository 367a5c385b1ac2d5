/*
 * Follows songs written as text from the parse up to playable tiles. Parsed puts a fixed header
 * before a voice body, and Notes reduces the result to tick, length and pitch so that a whole
 * voice compares in one assertion. The first tests look at the parse, its error texts and the
 * thinned note track. The later ones write a song as MIDI, read it back through MidiParser and,
 * for the songs on disk, run the tile preparation frame by frame. Tests that parse MIDI install
 * StandardMidiFileReader first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/midi/StandardMidiFileReader.h"
#include "content/midi/MidiLevelNotes.h"
#include "content/midi/MidiParser.h"
#include "content/midi/SongSource.h"
#include "content/midi/TilePreparation.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/midi/MidiFileWriter.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Vantu::Keyfall;

namespace {

constexpr const char* HEADER = "title: T\nid: t\ntempo: 120\ntime: 4/4\ntile: 8\n";

SongSource Parsed(const std::string& body) {
    SongSource song;
    std::string error;
    EXPECT_TRUE(SongSource::Parse(std::string(HEADER) + body, song, &error)) << error;
    return song;
}

std::vector<std::tuple<int, int, int>> Notes(const std::vector<SongNote>& notes) {
    std::vector<std::tuple<int, int, int>> out;
    for (auto& n : notes) out.emplace_back(n.tick, n.length, n.pitch);
    return out;
}

TEST(SongSource, ReadsPitchesLengthsDotsChordsTiesAndRests) {
    SongSource song = Parsed(
        "melody:\n"
        "c4:4 c#4 bb3:8. b3:16 | <c4 e4>:2 r:8 a4~ a4:4 | c-1:1 |\n"
        "accompaniment:\n"
        "v:50 g9:12 e3 e3 # three triplet eighths, then a comment\n");
    using T = std::tuple<int, int, int>;
    // A quarter is 96 ticks, and a note without a length takes the last one given. The dotted
    // eighth is 48 + 24 = 72. The first bar adds up to 288 ticks and passes, although a full bar
    // is 384. The tied a4 joins the 48 carried over from the rest with its own 96 into one note of
    // 144, starting at 288 + 192 + 48 = 528.
    EXPECT_EQ(Notes(song.melody), (std::vector<T>{{0, 96, 60},
                                                  {96, 96, 61},
                                                  {192, 72, 58},
                                                  {264, 24, 59},
                                                  {288, 192, 60},
                                                  {288, 192, 64},
                                                  {528, 144, 69},
                                                  {672, 384, 0}}));
    ASSERT_EQ(song.accompaniment.size(), 1u);
    EXPECT_EQ(Notes(song.accompaniment[0]), (std::vector<T>{{0, 32, 127}, {32, 32, 52}, {64, 32, 52}}));
    EXPECT_EQ(song.accompaniment[0][0].velocity, 50);
    EXPECT_EQ(song.melody[0].velocity, 100);
    EXPECT_EQ(song.TicksPerTile(), 48);
}

// In the first case the opening bar of 192 ticks is let through, while bar 2 with 288 is refused.
// A missing melody and a tie left open are known when the text has run out, and carry the number
// of its last line.
TEST(SongSource, RefusesMistakesWithTheirLine) {
    struct Case {
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {"melody:\nc4:4 d4 | e4 f4 g4 |\n", "line 7: bar 2 is 288 ticks off the bar length ('|')"},
        {"melody:\nh4\n", "line 7: 'h4' is not a note ('h4')"},
        {"melody:\nc4:5\n", "line 7: length '5' is not a note value ('c4:5')"},
        {"melody:\nc4:4~ d4\n", "line 7: a tie must go on to the same notes ('d4')"},
        {"melody:\nc4:4~\n", "line 7: a tie runs off the end of the voice"},
        {"melody:\n<c4 e4\n", "line 7: chord without '>'"},
        {"melody:\nc4\ntempo: 90\n", "line 8: headers come before the voices"},
        {"c4 d4\n", "line 6: 'c4 d4' is neither a header nor in a voice"},
        {"accompaniment:\nc3:1\n", "line 7: no melody"},
        {"time: 5/3\nmelody:\nc4\n", "line 6: time must be like 4/4 or 6/8"},
    };
    for (const Case& c : cases) {
        SongSource song;
        std::string error;
        EXPECT_FALSE(SongSource::Parse(std::string(HEADER) + c.body, song, &error)) << c.body;
        EXPECT_EQ(error, c.error) << c.body;
    }
}

TEST(SongSource, TheNoteTrackKeepsTimeAndLeavesOutOnsetsCloserThanATile) {
    // Eighth tiles (lower limit 42 ticks): the sixteenth run keeps every other onset.
    SongSource song = Parsed("melody:\ne5:4 r:8 f5:16 e5 d5 c5 <c5 a5>:8 b4:16 c5 d5:2\n");
    using T = std::tuple<int, int, int>;
    // A kept note is stretched to the next kept onset. The e5 at 168 lies 24 ticks after f5 at 144
    // and is dropped; d5 at 192 lies 48 after it and stays.
    EXPECT_EQ(Notes(song.NoteTrack()), (std::vector<T>{{0, 144, 76},   // the rest belongs to its tile
                                                       {144, 48, 77},  // f5 and d5 kept
                                                       {192, 48, 74},
                                                       {240, 48, 81},  // a chord: both notes, highest first
                                                       {240, 48, 72},
                                                       {288, 48, 71},
                                                       {336, 192, 74}}));  // the last lasts its own length
}

TEST(SongSource, MakesAFileWithThePlaybackTrackFirstAndTheNoteTrackSecond) {
    Platform::StandardMidiFileReader::Install();
    SongSource song = Parsed("melody:\nc5:4 c5 d5:2\naccompaniment:\nc3:2 g2\n");
    MidiData midi;
    ASSERT_EQ(MidiParser::ParseNotesData(Platform::MidiFileWriter::Write(song.ToMidi()), midi), 0);
    EXPECT_FLOAT_EQ(midi.beatsPerMinute, 120);
    ASSERT_EQ(midi.notesData.size(), 2u);
    // Three melody notes and two of the accompaniment share the playback track.
    EXPECT_EQ(midi.notesData[0].size(), 5u);
    // The repeated c5: its note-off comes before the next note-on, so neither swallows the other.
    ASSERT_EQ(midi.notesData[1].size(), 3u);
    EXPECT_EQ(midi.notesData[1][0].durationInTick, 96);
    EXPECT_EQ(midi.notesData[1][1].tickAppear, 96);
    EXPECT_EQ(Platform::MidiFileWriter::Write(song.ToMidi()), Platform::MidiFileWriter::Write(song.ToMidi()));
    EXPECT_EQ(song.ToMidi(false).tracks.size(), 1u);
}

class Engine : public Platform::Behaviour {};

class SongSources : public MuvraTest::HeadlessTest {
protected:
    MuvraTest::TempDirectory store;
};

TEST_F(SongSources, EverySongPreparesToTilesStartingWithItsFirstNote) {
    Platform::StandardMidiFileReader::Install();
    SaveBinarySongDataSystem::SetWritableDirectory(store.str());
    auto& engine = world().CreateObject("engine").AddComponent<Engine>();
    int songs = 0;
    std::vector<std::filesystem::path> paths;
    for (auto& entry : std::filesystem::directory_iterator(std::string(MUVRA_SOURCE_DIR) + "/tools/songs"))
        if (entry.path().extension() == ".song") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    // Without a lower bound, an empty folder would skip the loop and the test would pass.
    ASSERT_GE(paths.size(), 12u);
    for (const auto& path : paths) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        SongSource song;
        std::string error;
        ASSERT_TRUE(SongSource::Parse(text.str(), song, &error)) << error;
        EXPECT_EQ(song.storeID, path.stem().string());

        MidiData midi;
        ASSERT_EQ(MidiParser::ParseNotesData(Platform::MidiFileWriter::Write(song.ToMidi()), midi), 0);
        LevelDataModel level;
        ASSERT_TRUE(MidiLevelNotes::Fill(midi, level));
        ASSERT_FALSE(level.noteData.empty());
        // Has to be set before the preparation starts, because the finished list is stored under
        // this ID.
        level.songData.storeID = song.storeID;
        const int tile = song.TicksPerTile();
        std::vector<TileData> list;
        bool done = false;
        // The limits lie an eighth of a tile to either side: a tile of 48 ticks gives 42 and 54.
        // The routine works through pointers to level and list, so both have to outlive it.
        engine.StartCoroutine(TilePreparation::PrepareTileData(
            {int(0.875 * tile), int(std::ceil(1.125 * tile)), &level, &list}, level.noteData,
            level.playbackData, 0, nullptr, [&] { done = true; }, nullptr));
        // The frame limit turns a routine that never completes into a failure instead of a hang.
        for (int frames = 0; !done && frames < 5000; ++frames) host.Step();
        ASSERT_TRUE(done);
        ASSERT_FALSE(list.empty());
        EXPECT_FLOAT_EQ(list.front().startTime, level.noteData.front().timeAppear);
        // Every onset the note track keeps makes a tile: the board loses no time.
        EXPECT_EQ(list.size(), level.noteData.size());
        ++songs;
    }
    EXPECT_EQ(songs, int(paths.size()));
}

}  // namespace
