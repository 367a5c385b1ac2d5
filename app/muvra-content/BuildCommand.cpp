// muvra-content build [--songs DIR] [--out DIR] [--soundfont SF2] [--version V] [--no-audio]
// Every song source (tools/songs/*.song) becomes, under the output directory:
//   midi/<id>.mid           the song: playback track at position 0, note track at position 1
//   midi/<id>.playback.mid  the playback track alone, what the audio is rendered from
//   songs/<id>.bytes        the tile-data document, prepared by the game's own preparation
//   songs/<id>.wav, .ogg    the rendered music (FluidSynth; Ogg Vorbis through oggenc)
//   songs.csv               one line per song: what the catalogue needs to know
// The same sources give the same files.
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BuildAudio.h"
#include "Command.h"
#include "PrepareSong.h"
#include "content/midi/SongSource.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/Log.h"
#include "platform/midi/MidiFileWriter.h"

namespace MuvraContent {
namespace {
namespace fs = std::filesystem;
using Vantu::Keyfall::SongSource;

// Returns 2 so that a caller can report and leave in one statement; that is the exit code for bad
// arguments or unreadable input.
int Fail(const std::string& message) {
    std::fprintf(stderr, "muvra-content build: %s\n", message.c_str());
    return 2;
}

// Equal ids give equal serials on every run, which keeps the Ogg files repeatable. The mask clears
// the top bit, so the result also fits a non-negative signed 32-bit integer: the starting value
// 2166136261 alone would come out as 18652613.
unsigned SerialOf(const std::string& id) {
    unsigned h = 2166136261u;  // FNV-1a: a stable stream serial per song
    for (unsigned char c : id) h = (h ^ c) * 16777619u;
    return h & 0x7FFFFFFF;
}

// The length comes from the vector, not from a terminator, so zero bytes inside a MIDI file
// survive the conversion.
std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Divides frames by the sample rate. A frame holds one sample for every channel, so stereo does
// not double the result: 441000 frames at 44100 Hz are 10 seconds. A file that does not open, or
// has no sample rate, gives 0.
double WavSeconds(const fs::path& wav) {
    SF_INFO info{};
    SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
    if (!file) return 0;
    sf_close(file);
    return info.samplerate > 0 ? double(info.frames) / info.samplerate : 0;
}

// Quotes a field only when it holds a comma or a double quote, and doubles the inner quotes: A "B"
// becomes "A ""B""". Other text passes through unchanged.
std::string Csv(std::string text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Arguments and tools are checked first, then the songs are built one by one, and the table comes
// last. The first failure ends the run with 2; files already written for earlier songs stay in
// place.
int RunBuild(const std::vector<std::string>& args) {
    std::string songsDir = std::string(MUVRA_SOURCE_DIR) + "/tools/songs";
    std::string outDir = std::string(MUVRA_SOURCE_DIR) + "/build/content";
    std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    int version = 1;
    bool audio = true;
    for (size_t i = 0; i < args.size(); ++i) {
        // Takes the argument after the option and moves i onto it, so the loop does not read the
        // value as an option of its own. False when nothing follows or the value is empty.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return !into.empty();
        };
        std::string text;
        if (args[i] == "--songs") {
            if (!value(songsDir)) return Fail("--songs needs a directory");
        } else if (args[i] == "--out") {
            if (!value(outDir)) return Fail("--out needs a directory");
        } else if (args[i] == "--soundfont") {
            if (!value(soundFont)) return Fail("--soundfont needs a file");
        } else if (args[i] == "--version") {
            if (!value(text)) return Fail("--version needs a whole number");
            try {
                version = std::stoi(text);
            } catch (...) {
                return Fail("--version needs a whole number");
            }
        } else if (args[i] == "--no-audio") {
            audio = false;
        } else {
            return Fail("unknown argument " + args[i]);
        }
    }

    std::vector<fs::path> sources;
    std::error_code ec;
    // If the folder cannot be opened, this form of the iterator sets ec and starts at its end, so
    // the body is skipped and the check after the loop reports it.
    for (auto& e : fs::directory_iterator(songsDir, ec))
        if (e.path().extension() == ".song") sources.push_back(e.path());
    if (ec) return Fail("cannot read " + songsDir);
    if (sources.empty()) return Fail("no .song files in " + songsDir);
    // Directory order is unspecified. Sorting fixes the order of the rows in songs.csv, and with
    // it the file's bytes.
    std::sort(sources.begin(), sources.end());
    // Without --no-audio, both the synthesizer and the sound font are required, and they are
    // checked before any output is written. A missing oggenc is no error: it only leaves out the
    // Ogg files.
    if (audio && !ToolExists("fluidsynth")) return Fail("fluidsynth is not installed (scripts/bootstrap)");
    if (audio && !fs::is_regular_file(soundFont)) return Fail("no sound font at " + soundFont);
    const bool ogg = audio && ToolExists("oggenc");
    fs::create_directories(fs::path(outDir) / "midi", ec);
    fs::create_directories(fs::path(outDir) / "songs", ec);
    if (ec) return Fail("cannot create " + outDir);
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);

    std::ostringstream manifest;
    manifest << "storeID,title,author,tiles,tickPerTile,BPM,tilesPerSecond,seconds,version\n";
    std::set<std::string> ids;
    for (const fs::path& path : sources) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        SongSource song;
        std::string error;
        if (!in || !SongSource::Parse(text.str(), song, &error))
            return Fail(path.filename().string() + ": " + error);
        // Output names are built from the storeID, so a second song with the same one would
        // overwrite the first song's files.
        if (!ids.insert(song.storeID).second) return Fail(path.filename().string() + ": id used twice");

        const std::string midi = (fs::path(outDir) / "midi" / (song.storeID + ".mid")).string();
        const std::string playback = (fs::path(outDir) / "midi" / (song.storeID + ".playback.mid")).string();
        const fs::path base = fs::path(outDir) / "songs" / song.storeID;
        // These bytes are both written to disk and given to PrepareSong below, so the tiles come
        // from exactly the MIDI file that is saved.
        const std::vector<uint8_t> bytes = Platform::MidiFileWriter::Write(song.ToMidi());
        if (!WriteWholeFile(midi, Bytes(bytes), &error)) return Fail(error);
        // Must be on disk before RenderWav runs, since the audio is rendered from this file and
        // not from the two-track one.
        if (!WriteWholeFile(playback, Bytes(Platform::MidiFileWriter::Write(song.ToMidi(false))), &error))
            return Fail(error);

        Vantu::Keyfall::SongDataModel record;
        record.storeID = song.storeID;
        record.name = song.title;
        record.author = song.composer;
        record.version = version;
        record.tickPerTile = song.TicksPerTile();
        record.speedModifier = 1;
        PreparedSong prepared;
        if (!PrepareSong(bytes, record, prepared, &error))
            return Fail(path.filename().string() + ": " + error);
        // Set only now because the BPM is known once PrepareSong has filled the document; the
        // record passed in has none. It must happen before WriteDocument to reach the saved file.
        prepared.document.songDataModel.maxBPM = prepared.document.BPM;
        if (!WriteWholeFile(base.string() + ".bytes",
                            Vantu::Keyfall::SaveBinarySongDataSystem::WriteDocument(prepared.document),
                            &error))
            return Fail(error);

        // Ticks become quarter notes, then seconds at the song's tempo: 64 quarters at tempo 120
        // last 32 seconds. The cast keeps the division from dropping part of a quarter. This
        // figure stands with --no-audio; otherwise the length of the rendered WAV replaces it.
        double seconds = double(song.LengthInTicks()) / SongSource::TICKS_PER_QUARTER * 60.0 / song.tempo;
        if (audio) {
            if (!RenderWav(playback, base.string() + ".wav", soundFont, &error))
                return Fail(song.storeID + ": " + error);
            seconds = WavSeconds(base.string() + ".wav");
            if (ogg &&
                !EncodeOgg(base.string() + ".wav", base.string() + ".ogg", SerialOf(song.storeID), &error))
                return Fail(song.storeID + ": " + error);
        }
        // Quarter notes per second times tiles per quarter. Tempo 120 with tileNote 8 gives 2 * 8
        // / 4 = 4 tiles per second.
        const double tilesPerSecond = song.tempo / 60.0 * song.tileNote / 4.0;
        char line[256];
        // Holds only the numeric columns, in the order of the header line from tiles to version;
        // change both together. The texts have no fixed length, so they go straight to the
        // manifest through Csv.
        std::snprintf(line, sizeof line, "%zu,%d,%g,%.2f,%.1f,%d", prepared.document.titledata.size(),
                      song.TicksPerTile(), prepared.document.BPM, tilesPerSecond, seconds, version);
        manifest << Csv(song.storeID) << ',' << Csv(song.title) << ',' << Csv(song.composer) << ',' << line
                 << '\n';
        std::printf("%-28s %4zu tiles  %.2f tiles/s  %5.1f s  %s\n", song.storeID.c_str(),
                    prepared.document.titledata.size(), tilesPerSecond, seconds,
                    prepared.shortestTile.c_str());
    }
    // Reached only when every song succeeded, so a failed run leaves an earlier songs.csv as it
    // was.
    if (!WriteWholeFile((fs::path(outDir) / "songs.csv").string(), manifest.str(), nullptr))
        return Fail("cannot write songs.csv");
    std::printf("%zu songs into %s%s\n", sources.size(), outDir.c_str(),
                audio ? (ogg ? " (wav and ogg)" : " (wav; oggenc missing, no ogg)") : " (no audio)");
    return 0;
}

// The initializer does the work: it runs during static initialization and adds the command without
// any list naming it.
const bool registered = RegisterCommand(
    {"build", "build [--songs DIR] [--out DIR] [--soundfont SF2] [--version V] [--no-audio]", RunBuild});

}  // namespace
}  // namespace MuvraContent
