// muvra-content import FILE.mid [--audio FILE] [--title T] [--author A] [--track N] [--data DIR]
//                      [--soundfont SF2] [--render-limit SECONDS]
// Adds a player's own MIDI file to the local catalogue of the game's writable directory (--data, else
// the game's default), which the game puts in front of the server's catalogue:
//   mysongs/<storeID>.bytes      the tile list, by the game's own preparation
//   mysongs/<storeID>.ogg|.wav   the music: the given audio file, or the MIDI file rendered by FluidSynth
//   mysongs/store.csv            one row per own song; importing the same title again replaces it and
//                                raises its version so that cached copies are fetched again
// The tiles follow track 1 when it has notes (the game's own layout: playback at 0, tiles at 1);
// otherwise the track with the most notes, or the one given with --track.
// A file that plays longer than MAX_SONG_MINUTES is refused before anything is written (a few bytes of
// MIDI can ask for days of music), and the synthesiser is killed past --render-limit seconds. Every
// file is made in mysongs/.importing/ and moved into place once whole; that folder goes when the
// import ends in any way, and a folder left by a killed import goes at the next import's start.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BuildAudio.h"
#include "Command.h"
#include "PrepareSong.h"
#include "SongLength.h"
#include "backends/local/FlockDataFolderLock.h"
#include "backends/midi/StandardMidiFileReader.h"
#include "content/catalogue/LocalCatalogue.h"
#include "content/catalogue/StoreCsvWriter.h"
#include "content/catalogue/StoreDataParser.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/Log.h"
#include "platform/midi/MidiFileWriter.h"
#include "platform/storage/Storage.h"

namespace MuvraContent {
namespace {
namespace fs = std::filesystem;
using namespace Vantu::Keyfall;

constexpr double MAX_SONG_MINUTES = 20;
constexpr double DEFAULT_RENDER_LIMIT_SECONDS = 300;
constexpr const char* STAGING_FOLDER = ".importing";

// Set by SIGINT, SIGTERM or SIGHUP: the synthesiser is killed and the import ends, its files removed.
std::atomic<bool> stopAsked{false};
extern "C" void AskToStop(int) {
    stopAsked = true;
}

// The folder the import's files are made in; removed with whatever it holds when the import ends.
struct Staging {
    fs::path path;
    ~Staging() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "muvra-content import: %s\n", message.c_str());
    return 2;
}

// A storeID from a title: lower-case letters, digits and '_' only, so it is safe as a file name.
std::string Slug(const std::string& title) {
    std::string out = "my_";
    for (unsigned char c : title) {
        if (std::isalnum(c))
            out += char(std::tolower(c));
        else if (out.back() != '_')
            out += '_';
    }
    while (out.size() > 3 && out.back() == '_') out.pop_back();
    if (out.size() > 48) out.resize(48);
    return out.size() > 3 ? out : "my_song";
}

size_t NoteCount(const Platform::MidiTrack& track) {
    return size_t(
        std::count_if(track.events.begin(), track.events.end(), [](auto& e) { return e.IsNoteOn(); }));
}

// The game's layout: every track's music at position 0, the tile track at position 1.
Platform::MidiFile TileLayout(const Platform::MidiFile& file, size_t tileTrack) {
    Platform::MidiFile out;
    out.format = 1;
    out.ticksPerQuarterNote = file.ticksPerQuarterNote;
    Platform::MidiTrack playback;
    for (const auto& track : file.tracks)
        for (const auto& e : track.events)
            if (!(e.IsMeta() && e.metaType == Platform::MidiEvent::META_END_OF_TRACK))
                playback.events.push_back(e);
    std::stable_sort(playback.events.begin(), playback.events.end(),
                     [](const auto& a, const auto& b) { return a.tick < b.tick; });
    Platform::MidiTrack tiles;
    for (const auto& e : file.tracks[tileTrack].events)
        if (e.IsNoteOn() || e.IsNoteOff()) tiles.events.push_back(e);
    out.tracks = {std::move(playback), std::move(tiles)};
    return out;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tile track a file of no stated layout is read from: track 1 when it has notes (the game's own
// layout), else the track with the most notes.
int TileTrackOf(const Platform::MidiFile& file) {
    if (file.tracks.size() > 1 && NoteCount(file.tracks[1]) > 0) return 1;
    int track = 0;
    for (size_t t = 0; t < file.tracks.size(); ++t)
        if (NoteCount(file.tracks[t]) > NoteCount(file.tracks[size_t(track)])) track = int(t);
    return track;
}

// Where the song's music comes from.
struct AudioSource {
    const std::string& audioPath;  // the player's own recording, or empty: rendered from the MIDI file
    const std::string& midiPath;
    const std::string& soundFont;
    double renderLimit;
};

// Puts the song's music into `staging` as STOREID.<ext> and names it in `audioName`; what went wrong,
// or nullopt.
std::optional<std::string> StageAudio(const AudioSource& from, const std::string& storeID,
                                      const fs::path& staging, std::string& audioName) {
    const std::string &audioPath = from.audioPath, &midiPath = from.midiPath, &soundFont = from.soundFont;
    const double renderLimit = from.renderLimit;
    const std::string base = (staging / storeID).string();
    std::string error;
    std::error_code ec;
    if (!audioPath.empty()) {
        std::string ext = fs::path(audioPath).extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (ext != ".wav" && ext != ".ogg" && ext != ".mp3" && ext != ".flac")
            return "the audio must be .wav, .ogg, .mp3 or .flac";
        std::vector<uint8_t> audio;
        if (!ReadWholeFile(audioPath, audio)) return "cannot read " + audioPath;
        audioName = storeID + ext;
        if (!WriteWholeFile((staging / audioName).string(), std::string(audio.begin(), audio.end()), &error))
            return error;
    } else {
        if (!ToolExists("fluidsynth")) return "fluidsynth is not installed; give the music with --audio";
        if (!fs::is_regular_file(soundFont)) return "no sound font at " + soundFont;
        if (!RenderWav(midiPath, base + ".wav", soundFont, &error, {renderLimit, &stopAsked})) return error;
        audioName = storeID + ".wav";
        if (ToolExists("oggenc") && EncodeOgg(base + ".wav", base + ".ogg", 0x4D79, &error)) {
            fs::remove(base + ".wav", ec);
            audioName = storeID + ".ogg";
        }
    }
    return std::nullopt;
}

// What the command line asks of an import.
struct ImportArgs {
    std::string midiPath, audioPath, title, author = "My song", dataDir;
    std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    int track = -1;  // none given: the file's layout decides
    double renderLimit = DEFAULT_RENDER_LIMIT_SECONDS;
};

// Reads the arguments into `o`; what is wrong with them, or nullopt.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, ImportArgs& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            if (!o.midiPath.empty()) return "one MIDI file at a time";
            o.midiPath = a;
            continue;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) return a + " needs a value";
        const std::string& value = args[++i];
        if (a == "--audio")
            o.audioPath = value;
        else if (a == "--title")
            o.title = value;
        else if (a == "--author")
            o.author = value;
        else if (a == "--data")
            o.dataDir = value;
        else if (a == "--soundfont")
            o.soundFont = value;
        else if (a == "--render-limit") {
            char* end = nullptr;
            o.renderLimit = std::strtod(value.c_str(), &end);
            if (*end != '\0' || !(o.renderLimit > 0 && o.renderLimit <= 86400))
                return "--render-limit needs a number of seconds";
        } else if (a == "--track") {
            o.track = std::atoi(value.c_str());
            if (o.track < 0 || value.find_first_not_of("0123456789") != std::string::npos)
                return "--track needs a track number";
        } else
            return "unknown argument " + a;
    }
    if (o.midiPath.empty()) return "which MIDI file? (import FILE.mid)";
    return std::nullopt;
}

int RunImport(const std::vector<std::string>& args) {
    ImportArgs o;
    if (auto wrong = ParseArgs(args, o)) return Fail(*wrong);
    const std::string &midiPath = o.midiPath, &audioPath = o.audioPath, &author = o.author;
    const std::string &dataDir = o.dataDir, &soundFont = o.soundFont;
    std::string& title = o.title;
    int& track = o.track;
    const double renderLimit = o.renderLimit;
    if (title.empty()) title = fs::path(midiPath).stem().string();
    if (!dataDir.empty()) Platform::Storage::SetWritablePath(dataDir);
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    // The own-songs table is the game's file too: never written while a game uses the folder.
    Platform::FlockDataFolderLock folderLock;
    std::string lockError;
    if (!folderLock.Claim(Platform::Storage::WritablePath(), &lockError)) return Fail(lockError);

    std::signal(SIGINT, AskToStop);
    std::signal(SIGTERM, AskToStop);
    std::signal(SIGHUP, AskToStop);
    const fs::path folder = fs::path(Platform::Storage::WritablePath()) / LocalCatalogue::FOLDER;
    Staging staging{folder / STAGING_FOLDER};
    std::error_code ec;
    fs::remove_all(staging.path, ec);  // what a killed import left; the lock says no import runs now

    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(midiPath, bytes)) return Fail("cannot read " + midiPath);
    Platform::MidiFile file;
    std::string error;
    if (!Platform::StandardMidiFileReader().Read(bytes, file, &error)) return Fail(midiPath + ": " + error);
    if (const double seconds = PlayingSeconds(file); seconds > MAX_SONG_MINUTES * 60) {
        char text[160];
        std::snprintf(text, sizeof text, "%s plays %.0f minutes; a song may play at most %.0f minutes",
                      midiPath.c_str(), seconds / 60, MAX_SONG_MINUTES);
        return Fail(text);
    }
    if (track < 0) track = TileTrackOf(file);
    if (size_t(track) >= file.tracks.size() || NoteCount(file.tracks[size_t(track)]) == 0)
        return Fail("track " + std::to_string(track) + " has no notes");
    const bool gameLayout = track == 1;
    const std::vector<uint8_t> prepared =
        gameLayout ? bytes : Platform::MidiFileWriter::Write(TileLayout(file, size_t(track)));

    const fs::path table = fs::path(Platform::Storage::WritablePath()) / LocalCatalogue::TABLE_FILE;
    StoreDataModel local;
    if (fs::is_regular_file(table) &&
        StoreDataParser::Parse(ReadText(table), local, &error) == StoreDataParser::Result::Malformed)
        return Fail(table.string() + " does not read: " + error);

    SongDataModel song;
    song.storeID = Slug(title);
    song.name = title;
    song.author = author;
    song.version = 1;
    song.ID = LocalCatalogue::NextId(local);
    auto same = std::find_if(local.listAllSongs.begin(), local.listAllSongs.end(),
                             [&](const SongDataModel& s) { return s.storeID == song.storeID; });
    if (same != local.listAllSongs.end()) {
        song.ID = same->ID;
        song.version = same->version + 1;
    }

    // The document carries a copy of the catalogue record, its speeds included.
    song.speedModifier = 1.0f;
    song.speedTable = {1.0f, 1.12f, 1.24f, 1.36f, 1.48f};
    PreparedSong result;
    if (!PrepareSong(prepared, song, result, &error)) return Fail(midiPath + ": " + error);

    fs::create_directories(staging.path, ec);
    if (ec) return Fail("cannot create " + staging.path.string());
    const std::string base = (staging.path / song.storeID).string();
    if (!WriteWholeFile(base + ".bytes", SaveBinarySongDataSystem::WriteDocument(result.document), &error))
        return Fail(error);

    std::string audioName;
    if (auto wrong =
            StageAudio({audioPath, midiPath, soundFont, renderLimit}, song.storeID, staging.path, audioName))
        return Fail(*wrong);
    if (stopAsked) return Fail("stopped; nothing was imported");
    for (const std::string& name : {song.storeID + ".bytes", audioName}) {
        fs::rename(staging.path / name, folder / name, ec);
        if (ec) return Fail("cannot move " + name + " into " + folder.string() + ": " + ec.message());
    }

    song.songURL = audioName;  // relative to mysongs/; the merge makes it an address on the device
    song.maxBPM = result.document.BPM;
    song.tickPerTile = result.document.songDataModel.tickPerTile;
    song.type = SongItemType::New;
    if (same != local.listAllSongs.end())
        *same = song;
    else
        local.listAllSongs.push_back(song);
    if (!WriteWholeFile(table.string(), StoreCsvWriter::Write(local.listAllSongs), &error))
        return Fail(error);

    std::printf("%s: %zu tiles, version %d, into %s\n", song.storeID.c_str(),
                result.document.titledata.size(), song.version, folder.c_str());
    return 0;
}

const bool registered = RegisterCommand(
    {"import",
     "import FILE.mid [--audio FILE] [--title T] [--author A] [--track N] [--data DIR] [--soundfont SF2] "
     "[--render-limit SECONDS]",
     RunImport});

}  // namespace
}  // namespace MuvraContent
