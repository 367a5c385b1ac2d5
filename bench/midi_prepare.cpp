// Reading a long song's MIDI file and preparing its tiles, with the routine's frames stepped back to back.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "backends/headless/HeadlessHost.h"
#include "backends/midi/StandardMidiFileReader.h"
#include "content/midi/MidiLevelNotes.h"
#include "content/midi/MidiParser.h"
#include "content/midi/TilePreparation.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/Log.h"
#include "platform/midi/MidiFileWriter.h"

using namespace Vantu::Keyfall;
using Platform::MidiFileWriter;

namespace {

// Counts single notes, so a chord of two uses up two of them.
constexpr int NOTES = 10000;

// A melody of NOTES notes (eighths, a chord of two now and then) on the note track; the playback track
// holds the same notes under a bass note every bar.
std::vector<uint8_t> LongSong() {
    // Both tracks exist from the start because the next two lines keep references into
    // file.tracks; adding a track afterwards could move the list and leave them dangling.
    Platform::MidiFile file{1, 96, {{}, {}}};
    auto& playback = file.tracks[0].events;
    auto& melody = file.tracks[1].events;
    playback.push_back(MidiFileWriter::Tempo(0, 500000));
    playback.push_back(MidiFileWriter::TimeSignature(0, 4, 2));
    int tick = 0;
    for (int n = 0; n < NOTES; ++n) {
        // Gives pitches from 60 to 71. As 7 and 12 have no common factor, twelve steps of n in a
        // row would reach each pitch once; n = 2 gives 62 and n = 3 gives 69.
        int pitch = 60 + (n * 7) % 12;
        int length = (n % 16 == 15) ? 96 : 48;
        bool dual = n % 10 == 0;
        // Both tracks get the same notes. Each note ends at tick + length, exactly where the next
        // begins, and its end is added before that beginning, so the events are already in time
        // order without a sort.
        for (auto* track : {&melody, &playback}) {
            track->push_back(MidiFileWriter::NoteOn(tick, 0, pitch, 100));
            if (dual) track->push_back(MidiFileWriter::NoteOn(tick, 0, pitch + 4, 100));
            track->push_back(MidiFileWriter::NoteOff(tick + length, 0, pitch));
            if (dual) track->push_back(MidiFileWriter::NoteOff(tick + length, 0, pitch + 4));
        }
        // The chord's second note takes the place of the next n: after the chord at n = 0 the loop
        // goes on at 2, and the total stays at NOTES.
        if (dual) ++n;
        tick += length;
    }
    return MidiFileWriter::Write(file);
}

void BM_ParseAndPrepare(benchmark::State& state) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    Platform::StandardMidiFileReader::Install();
    auto dir = std::filesystem::temp_directory_path() / "muvra-bench-midi";
    std::filesystem::create_directories(dir);
    // Points the song data at a temporary folder, which is removed when the benchmark ends.
    SaveBinarySongDataSystem::SetWritableDirectory(dir.string());
    const std::vector<uint8_t> bytes = LongSong();
    Platform::HeadlessHost host;
    // Exists only to run the coroutine, which needs a component in the host's world.
    auto& engine = host.world().CreateObject("engine").AddComponent<Platform::Behaviour>();
    size_t tiles = 0;
    int frames = 0;
    for (auto _ : state) {
        MidiData midi;
        MidiParser::ParseNotesData(bytes, midi);
        LevelDataModel level;
        MidiLevelNotes::Fill(midi, level);
        level.songData.storeID = "bench";
        level.songData.tickPerTile = 48;
        std::vector<TileData> list;
        bool done = false;
        // The coroutine is given pointers and references to this pass's locals, so the pass must
        // not end before it has finished; the loop on done below sees to that.
        engine.StartCoroutine(TilePreparation::PrepareTileData(
            {42, 54, &level, &list}, level.noteData, level.playbackData, 0, nullptr, [&] { done = true; },
            nullptr));
        frames = 0;
        // The coroutine moves on only as frames are stepped, so the count of steps is the number
        // of frames the preparation would spread over in the game.
        while (!done) {
            host.Step();
            ++frames;
        }
        tiles = list.size();
    }
    // The tile and frame counts are those of the last pass, as both are set anew in each one.
    state.counters["tiles"] = double(tiles);
    state.counters["frames"] = frames;
    state.counters["file_bytes"] = double(bytes.size());
    std::filesystem::remove_all(dir);
}

// The parts: reading the file into the level's note lists, and writing the stored document.
void BM_ParseOnly(benchmark::State& state) {
    // Installed here as well, because a filter can run this benchmark without the others.
    Platform::StandardMidiFileReader::Install();
    const std::vector<uint8_t> bytes = LongSong();
    for (auto _ : state) {
        MidiData midi;
        MidiParser::ParseNotesData(bytes, midi);
        LevelDataModel level;
        MidiLevelNotes::Fill(midi, level);
        benchmark::DoNotOptimize(level.noteData.data());
    }
}

void BM_StoreDocumentOnly(benchmark::State& state) {
    Platform::StandardMidiFileReader::Install();
    auto dir = std::filesystem::temp_directory_path() / "muvra-bench-midi-store";
    std::filesystem::create_directories(dir);
    SaveBinarySongDataSystem::SetWritableDirectory(dir.string());
    MidiData midi;
    MidiParser::ParseNotesData(LongSong(), midi);
    LevelDataModel level;
    MidiLevelNotes::Fill(midi, level);
    SongTileData document;
    // One tile for each note, with its other fields left at their defaults: enough to give the
    // writer a document of realistic length without running the preparation.
    for (size_t n = 0; n < level.noteData.size(); ++n) {
        TileData tile;
        tile.notes.push_back(level.noteData[n]);
        document.titledata.push_back(tile);
    }
    // Each pass saves under the same name, so the folder does not fill up with copies.
    for (auto _ : state) SaveBinarySongDataSystem::SaveTileData(document, "bench");
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_ParseAndPrepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreDocumentOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
