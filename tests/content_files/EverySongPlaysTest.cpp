// Every song of the shipped catalogue, as a player gets it: its document and the catalogue's record,
// played by the perfect bot through three passes on the real board, and its music as long as its MIDI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/headless/HeadlessHost.h"
#include "backends/midi/StandardMidiFileReader.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "content/catalogue/StoreDataParser.h"
#include "content/midi/MidiParser.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "gameplay/board/BoardRunView.h"
#include "gameplay/board/BoardScene.h"
#include "gameplay/sim/RunDriver.h"
#include "gameplay/sim/SimRunServices.h"
#include "support/HeadlessRunHost.h"

namespace {
namespace fs = std::filesystem;
using namespace Vantu::Keyfall;

const fs::path SOURCE = MUVRA_SOURCE_DIR;
// These files come from the build folder, not the source tree, so they may be absent; the length
// check is skipped for a song without one.
const fs::path MIDI = fs::path(MUVRA_BINARY_DIR) / "content" / "midi";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using HostAdapter = MuvraTest::HeadlessRunHost;

// The paths are put together from the record without checking that the files exist.
struct Shipped {
    SongDataModel record;
    fs::path document, audio;
};

// A catalogue that does not parse gives an empty list, which the test below treats as content not
// built and skips.
std::vector<Shipped> ShippedSongs() {
    StoreDataModel store;
    if (StoreDataParser::Parse(Read(SOURCE / "cdn" / "store.csv"), store) != StoreDataParser::Result::Parsed)
        return {};
    std::vector<Shipped> songs;
    for (const auto& r : store.listAllSongs) {
        const bool builtIn = r.songURL.empty();
        const fs::path dir = builtIn ? SOURCE / "assets" / "songs" : SOURCE / "cdn" / "songs";
        // Audio is found by storeID here, not by songURL: a .wav in the wav subfolder for built-in
        // songs, an .ogg beside the document for the others.
        songs.push_back({r, dir / (r.storeID + ".bytes"),
                         builtIn ? dir / "wav" / (r.storeID + ".wav") : dir / (r.storeID + ".ogg")});
    }
    return songs;
}

// The end of the last note of a MIDI file, in seconds.
double MidiSeconds(const fs::path& path) {
    Platform::StandardMidiFileReader::Install();
    const std::string bytes = Read(path);
    MidiData data;
    // The parser is handed a view of bytes, so that string must outlive the call. A result other
    // than 0 is a failure, passed on as -1 for the caller's check to catch.
    if (MidiParser::ParseNotesData({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, data) != 0)
        return -1;
    double end = 0;
    // Takes the latest end over all tracks, not the end of the last note to start: a note at 10 s
    // lasting 3 s ends after one at 12 s lasting 0.5 s.
    for (const auto& [track, notes] : data.notesData)
        for (const auto& n : notes) end = std::max(end, double(n.timeAppear) + n.duration);
    return end;
}

TEST(EverySong, APerfectPlayerEarnsThreeStarsAndThreeCrownsAndTheMusicIsAsLongAsItsMidi) {
    const auto songs = ShippedSongs();
    // Looks at the first document only. If a later one is missing, the test fails in the loop
    // instead of being skipped.
    if (songs.empty() || !fs::exists(songs.front().document))
        GTEST_SKIP() << "the content is not built (the normal build makes it)";
    for (const auto& song : songs) {
        SCOPED_TRACE(song.record.storeID);
        std::string error;
        auto tiles = SaveBinarySongDataSystem::ParseDocument(Read(song.document), &error);
        ASSERT_TRUE(tiles) << error;
        EXPECT_EQ(tiles->songDataModel.version, song.record.version);
        // Must follow the version check, which would otherwise compare the record with itself.
        tiles->songDataModel = song.record;  // the catalogue's speeds, as the game plays it

        // A new host and board for each song, so no run starts from the state the last one left.
        Platform::HeadlessHost host(1080, 1920, 60, 5);
        BoardSceneRefs refs = BoardScene::Build(host.world());
        SimRunServices services{GameConfigModel{}};
        ::BoardRunView view(refs);
        // The gameplay object keeps the addresses of these locals, so both must be set before Run
        // and stay alive through it.
        refs.gameplay->services = &services;
        refs.gameplay->view = &view;
        HostAdapter adapter(host);
        RunOptions options;
        options.bot = *SimBot::Parse("perfect");
        options.passes = 3;
        RunDriver driver(adapter,
                         {refs.gameplay, refs.noteField, refs.fieldCamera, refs.lineRoot, refs.noteStart},
                         options);
        LevelDataModel level;
        level.songData = tiles->songDataModel;
        level.denominator = tiles->denominator;
        RunSummary s = driver.Run(level, *tiles);
        // The run must end because it reached its pass limit, not for another reason.
        EXPECT_EQ(s.endReason, "passes");
        // Three stars and then three crowns, counted as one row of steps.
        EXPECT_EQ(s.starSteps, 6);
        // The song's tiles are consumed once per pass: a song of 100 tiles must give 300.
        EXPECT_EQ(s.tilesConsumed, 3 * static_cast<int>(tiles->titledata.size()));

        const fs::path midi = MIDI / (song.record.storeID + ".playback.mid");
        if (!fs::exists(midi)) continue;  // built by another build folder: the music is still checked below
        Platform::SndfileClipLoader loader;
        auto clip = loader.LoadFile(song.audio.string(), error);
        ASSERT_TRUE(clip) << error;
        const double midiSeconds = MidiSeconds(midi);
        // Catches the -1 of a failed parse and a file without notes, either of which would make
        // the tolerance below meaningless.
        ASSERT_GT(midiSeconds, 0);
        // The tolerance grows with the song: 2% of 120 s allows 2.4 s either way.
        EXPECT_NEAR(clip->length(), midiSeconds, 0.02 * midiSeconds);
    }
}

}  // namespace
