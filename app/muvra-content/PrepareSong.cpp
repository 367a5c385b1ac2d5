/*
 * Turns the bytes of a MIDI file into a tile-data document by running the game's own preparation
 * coroutine in a headless engine, frame by frame, until it reports that it is done. The notes pass
 * from the reader through the parser into a level, and the coroutine's result is loaded back from
 * the song store before the timing is filled in. The store's directory is a process-wide setting,
 * swapped for a scratch one during the run, so two preparations must not overlap in one process.
 * The file helpers read and replace whole files for the commands.
 */
#include "PrepareSong.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <unistd.h>

#include "backends/headless/HeadlessHost.h"
#include "backends/midi/StandardMidiFileReader.h"
#include "content/midi/MidiLevelNotes.h"
#include "content/midi/MidiParser.h"
#include "content/midi/TilePreparation.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "platform/Log.h"

namespace MuvraContent {
namespace fs = std::filesystem;
using namespace Vantu::Keyfall;

namespace {

// Counts the lengths above 0 and returns the most frequent, or 0 if there are none. The map runs
// from short to long and only a higher count wins, so a tie goes to the shorter: 96, 96, 48, 48,
// 24 gives 48.
int MostCommonLength(const std::vector<NoteData>& notes) {
    std::map<int, int> counts;
    for (const NoteData& n : notes)
        if (n.durationInTick > 0) ++counts[n.durationInTick];
    int best = 0, bestCount = 0;
    for (auto [length, count] : counts)
        if (count > bestCount) best = length, bestCount = count;
    return best;
}

// The store writes where the game would; here that is a directory of our own, gone afterwards.
class ScratchStore {
public:
    ScratchStore() {
        // Remembered first, because the setting is global and the destructor has to put it back.
        previous_ = SaveBinarySongDataSystem::WritableDirectory();
        std::error_code ec;
        for (int n = 0; n < 1000; ++n) {
            path_ = fs::temp_directory_path(ec) /
                    ("muvra-prepare-" + std::to_string(::getpid()) + "-" + std::to_string(n));
            // create_directory returns false for a directory that already exists, so the loop
            // moves on to the next number; the process id keeps parallel runs apart.
            if (fs::create_directory(path_, ec)) break;
        }
        SaveBinarySongDataSystem::SetWritableDirectory(path_.string());
    }
    ~ScratchStore() {
        SaveBinarySongDataSystem::SetWritableDirectory(previous_);
        std::error_code ec;
        fs::remove_all(path_, ec);
    }

private:
    fs::path path_;
    std::string previous_;
};

}  // namespace

// Replaces what out held. An empty file counts as read and gives an empty vector.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string* error) {
    fs::path target(path);
    fs::path temporary = target;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
        // Closed before the check because buffered bytes may reach the disk only now; a full disk
        // might otherwise go unnoticed.
        out.close();
        if (!out) {
            if (error) *error = "cannot write " + temporary.string();
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    // The temporary file lies in the target's own directory, so this is a rename within one file
    // system; if it fails, the old target is still there.
    fs::rename(temporary, target, ec);
    if (ec) {
        if (error) *error = "cannot rename into " + target.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// Takes song by value because it may fill in tickPerTile. out.frames is counted up from what it
// holds and never reset, so pass a fresh PreparedSong each time.
bool PrepareSong(const std::vector<uint8_t>& midiBytes, SongDataModel song, PreparedSong& out,
                 std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    Platform::MidiFile file;
    std::string why;
    if (!Platform::StandardMidiFileReader().Read(midiBytes, file, &why))
        return fail("not a MIDI file we read: " + why);
    MidiData midi;
    MidiParser::ParseNotesData(file, midi);

    LevelDataModel level;
    if (!MidiLevelNotes::Fill(midi, level))
        return fail("no note track (track " + std::to_string(MidiLevelNotes::NoteTrack) + ")");
    if (level.noteData.empty()) return fail("the note track has no notes");
    // A positive value from the caller wins; the notes decide only when there is none.
    if (song.tickPerTile <= 0) song.tickPerTile = MostCommonLength(level.noteData);
    if (song.tickPerTile <= 0) return fail("the note track's notes have no length");
    level.songData = song;
    level.BPM = midi.beatsPerMinute;
    level.tickPerQuarterNote = int32_t(midi.deltaTickPerQuarterNote);
    level.denominator = midi.denominator;

    // Declared before the host so that it is destroyed after it: the engine is gone before the
    // directory is restored and deleted.
    ScratchStore store;
    Platform::HeadlessHost host;
    auto& engine = host.world().CreateObject("KeyfallGamePlay").AddComponent<KeyfallGamePlay>();
    engine.SetLevelData(level);
    bool done = false;
    engine.StartCoroutine(TilePreparation::PrepareTileData(
        {engine.minTickPerTile, engine.maxTickPerTile, &engine.currentLevelData, &engine.listTilesData},
        level.noteData, level.playbackData, level.BPM, nullptr, [&] { done = true; }, nullptr));
    // Allows one frame per note and ten more, so 200 notes get 210 frames. Without a limit, a
    // coroutine that ended without calling back would loop here forever.
    const int limit = int(level.noteData.size()) + 10;
    while (!done && out.frames < limit) {
        host.Step();
        ++out.frames;
    }
    if (!done) return fail("the preparation did not finish");

    // The coroutine hands over no result here, only the signal that it is done; the list is read
    // back by storeID while the scratch directory still exists.
    auto stored = SaveBinarySongDataSystem::LoadTileData(song.storeID);
    if (!stored) return fail("the prepared list was not stored");
    if (stored->titledata.empty())
        return fail("no tiles: the note track's notes are shorter than " +
                    std::to_string(engine.minTickPerTile) + " ticks or sound in chords of three or more");

    // The shortest tile is known only from a log line, so a tap listens while checkLeastDuration
    // runs. It writes into out by reference and is removed straight afterwards.
    int tap = Platform::Log::AddTap([&](Platform::LogLevel, std::string_view line) {
        if (line.starts_with("Min duration")) out.shortestTile = std::string(line);
    });
    TilePreparation::checkLeastDuration(stored->titledata);
    Platform::Log::RemoveTap(tap);

    out.document = std::move(*stored);
    // The routine leaves the timing at 0; a board would never move on it.
    out.document.BPM = midi.beatsPerMinute;
    out.document.tickPerQuarterNote = int32_t(midi.deltaTickPerQuarterNote);
    out.document.denominator = midi.denominator;
    return true;
}

}  // namespace MuvraContent
