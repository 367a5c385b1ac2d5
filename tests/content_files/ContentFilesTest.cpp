// The shipped content against the game's own readers: both text tables, the catalogue and the song
// files it names, the configuration, the version record and the built-in sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "backends/midi/StandardMidiFileReader.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "content/audio/BuiltInSounds.h"
#include "content/catalogue/CSVReader.h"
#include "content/catalogue/StoreDataParser.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "core/game/GameConfigModel.h"
#include "core/game/GameVersionModel.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/TextKeys.h"
#include "platform/Json.h"
#include "platform/audio/AudioSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/Resources.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

namespace {
namespace fs = std::filesystem;
using namespace Vantu::Keyfall;
using Vantu::Utils::LocalizationManager;

// Set by the build as a macro. The cdn, assets and src paths in these tests are joined to it,
// while built-in content is looked up through Platform::Resources instead.
const fs::path SOURCE = MUVRA_SOURCE_DIR;
const std::vector<std::string_view> AUDIO{".wav", ".ogg"};

// A file that cannot be opened gives an empty string and no error, so callers have to notice that
// themselves. Binary mode keeps the bytes of song documents unchanged.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keys written as literals at the game's lookups, so a screen that skips the key list is caught too.
std::set<std::string> KeysInSources(const std::regex& lookup) {
    std::set<std::string> keys;
    // Only src is walked, so the lookups and patterns written in the tests are not collected as
    // keys.
    for (auto& entry : fs::recursive_directory_iterator(SOURCE / "src")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = Read(entry.path());
        // The iterator points into text, which is why the file's content is held in a named
        // variable for the whole loop. Group 1 is the key without its quotes: GetTranslation("ok")
        // adds ok. A key built at run time or passed through a variable is not found this way.
        for (std::sregex_iterator m(text.begin(), text.end(), lookup), end; m != end; ++m)
            keys.insert((*m)[1]);
    }
    return keys;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller still gets a config, with whatever was filled in by then, and its test goes on.
GameConfigModel ShippedConfig() {
    GameConfigModel config;
    auto text = Platform::Resources::LoadText("config");
    EXPECT_TRUE(text) << "no built-in \"config\"";
    std::string error;
    // Testing text first keeps the dereference from happening when nothing was loaded.
    EXPECT_TRUE(text && Platform::Json::FromText(*text, config, &error)) << error;
    return config;
}

class ContentFiles : public MuvraTest::HeadlessTest {
protected:
    // Both calls change state shared by the whole process, so they are made again before each
    // test.
    void SetUp() override {
        Platform::PlayerPrefs::SetDirectory(folder_.path());
        Platform::Resources::ResetRoot();
    }
    MuvraTest::TempDirectory folder_;
};

TEST_F(ContentFiles, EveryKeyOfTheGamesOwnTableHasATextInEveryLanguage) {
    std::set<std::string> keys(Vantu::Utils::TextKeys::GAME_TABLE.begin(),
                               Vantu::Utils::TextKeys::GAME_TABLE.end());
    // tipsKey is a member of the returned temporary, and binding the loop to it keeps the whole
    // config alive until the loop ends.
    for (const std::string& tip : ShippedConfig().tipsKey) keys.insert(tip);
    // The pattern wants the closing bracket right after the literal, so a call with a second
    // argument does not match.
    for (const std::string& k : KeysInSources(std::regex(R"re(GetTranslation\(\s*"([^"]+)"\s*\))re")))
        keys.insert(k);

    const std::string csv = Read(SOURCE / "cdn" / "LocalizationData.csv");
    // Read gives an empty string for a missing file, so this is where its absence shows.
    ASSERT_FALSE(csv.empty()) << "cdn/LocalizationData.csv is missing";
    LocalizationManager::LoadLocalizationData(csv);
    ASSERT_FALSE(LocalizationManager::list.empty());
    std::set<std::string> languages;
    // The languages come from the columns of the first row, so a newly added language column is
    // checked without touching this test.
    for (const auto& [column, value] : LocalizationManager::list.front())
        if (column != "ID") languages.insert(column);
    // The loop below checks only the columns it found. Without this line, a dropped language would
    // pass unnoticed.
    for (const char* required : {"english", "japanese", "vietnamese"}) EXPECT_TRUE(languages.count(required));
    for (const std::string& language : languages) {
        // GetTranslation takes no language, so it is switched through the shared static, which
        // keeps the last value after the test.
        LocalizationManager::currentLanguage = language;
        for (const std::string& key : keys)
            EXPECT_FALSE(LocalizationManager::GetTranslation(key).empty())
                << key << " has no " << language << " text";
    }
}

TEST_F(ContentFiles, EveryKeyOfTheUiTableHasEnglishJapaneseAndVietnamese) {
    std::set<std::string> keys(Vantu::Utils::TextKeys::UI_TABLE.begin(),
                               Vantu::Utils::TextKeys::UI_TABLE.end());
    for (const std::string& k :
         KeysInSources(std::regex(R"re(TextTable::Shared\(\)\.Get\(\s*"([^"]+)"\s*\))re")))
        keys.insert(k);

    auto text = Platform::Resources::LoadText("Localization");
    ASSERT_TRUE(text) << "no built-in \"Localization\"";
    std::vector<std::string> header;
    std::map<std::string, std::vector<std::string>> rows;
    Vantu::Utils::CSVReader::LoadFromString(*text, [&](int index, std::vector<std::string>& line) {
        if (index == 0)
            header = line;
        else if (!line.empty())
            rows[line[0]] = line;
    });
    for (const char* language : {"English", "Japanese", "Vietnamese"}) {
        auto column = std::find(header.begin(), header.end(), language);
        ASSERT_NE(column, header.end()) << "the UI table has no " << language << " column";
        // A cell has the same position as its column name: with a header of ID, English, Japanese,
        // the Japanese text is cell 2 of a row.
        const size_t at = size_t(column - header.begin());
        for (const std::string& key : keys) {
            auto row = rows.find(key);
            ASSERT_NE(row, rows.end()) << key << " is not in the UI table";
            // The size test comes first because a row may have fewer cells than the header.
            EXPECT_TRUE(at < row->second.size() && !row->second[at].empty()) << key << " has no " << language;
        }
    }
}

TEST_F(ContentFiles, CatalogueReadsAndEverySongHasItsFilesAtItsVersion) {
    StoreDataModel store;
    std::string error;
    ASSERT_EQ(StoreDataParser::Parse(Read(SOURCE / "cdn" / "store.csv"), store, &error),
              StoreDataParser::Result::Parsed)
        << error;
    // Also protects the end of this test, where size() - 4 would wrap round on a shorter list.
    ASSERT_GE(store.listAllSongs.size(), 12u);
    std::set<std::string> storeIDs;
    std::set<int32_t> ids;
    int builtIn = 0;
    for (const SongDataModel& song : store.listAllSongs) {
        SCOPED_TRACE(song.storeID);
        // insert().second is false when the value is already there, so a repeat of either the
        // storeID or the number fails.
        EXPECT_TRUE(storeIDs.insert(song.storeID).second && ids.insert(song.ID).second) << "listed twice";
        // An empty songURL marks a built-in song. This decides both where its document lies and
        // how its audio is looked up.
        const bool isBuiltIn = song.songURL.empty();
        builtIn += isBuiltIn;
        const fs::path document = isBuiltIn ? SOURCE / "assets" / "songs" / (song.storeID + ".bytes")
                                            : SOURCE / "cdn" / "songs" / (song.storeID + ".bytes");
        // An unreadable document ends the whole test, since the checks below dereference tiles.
        auto tiles = SaveBinarySongDataSystem::ParseDocument(Read(document), &error);
        ASSERT_TRUE(tiles) << document << ": " << error;
        EXPECT_EQ(tiles->songDataModel.storeID, song.storeID);
        EXPECT_EQ(tiles->songDataModel.version, song.version) << "fileVersion differs from the document's";
        EXPECT_EQ(tiles->songDataModel.tickPerTile, song.tickPerTile);
        EXPECT_FLOAT_EQ(tiles->BPM, song.maxBPM);
        EXPECT_FALSE(tiles->titledata.empty());
        if (isBuiltIn)
            EXPECT_TRUE(Platform::Resources::Resolve("songs/wav/" + song.storeID, AUDIO))
                << "no built-in audio";
        else
            EXPECT_TRUE(fs::is_regular_file(SOURCE / "cdn" / "songs" / song.songURL))
                << "no audio on the server";
        EXPECT_TRUE(fs::is_regular_file(SOURCE / "cdn" / "posters" / (song.posterURL + ".png")));
        EXPECT_TRUE(fs::is_regular_file(SOURCE / "cdn" / "vinylposters" / (song.posterURL + ".png")));
        EXPECT_GT(song.speedTable[0], 0.0f) << "a first speed factor of 0 is refused by the run";
    }
    // An exact count, so adding or removing a built-in song means changing it here.
    EXPECT_EQ(builtIn, 4);
    // Every song that stars unlock can be reached with three stars on each song open before it.
    std::vector<int32_t> thresholds;
    // A negative value means stars do not unlock the song, so it takes no part in the count.
    for (const SongDataModel& song : store.listAllSongs)
        if (song.starsToUnlock >= 0) thresholds.push_back(song.starsToUnlock);
    // Cheapest first: if the lowest remaining threshold is out of reach, so are the higher ones.
    std::sort(thresholds.begin(), thresholds.end());
    int open = 0;
    for (int32_t needed : thresholds) {
        // With thresholds 0, 0, 5 the third song passes, as two open songs give up to 6 stars. The
        // lowest must be 0, because nothing is open yet.
        EXPECT_LE(needed, 3 * open) << "a song needs " << needed << " stars with only " << open
                                    << " songs open";
        ++open;
    }
    // The song list gives the last four entries crown prices: they are the ones stars never unlock.
    for (size_t i = store.listAllSongs.size() - 4; i < store.listAllSongs.size(); ++i)
        EXPECT_LT(store.listAllSongs[i].starsToUnlock, 0) << store.listAllSongs[i].storeID;
}

TEST_F(ContentFiles, ShippedConfigurationAndVersionRecordRead) {
    const GameConfigModel config = ShippedConfig();
    EXPECT_EQ(config.defaultSpeedTable.size(), 5u);
    EXPECT_EQ(config.dailyrewardDiamonds.size(), 7u);
    EXPECT_EQ(config.dailyrewardLives.size(), 7u);
    // The exchange lists run in parallel, with one price, value and bonus for each sku, so their
    // lengths must match.
    EXPECT_EQ(config.lives_exchange_values.size(), config.lives_exchange_sku.size());
    EXPECT_EQ(config.lives_exchange_prices.size(), config.lives_exchange_sku.size());
    EXPECT_EQ(config.lives_exchange_bonus.size(), config.lives_exchange_sku.size());
    EXPECT_GT(config.secondsPerLife, 0);

    GameVersionModel versions;
    std::string error;
    ASSERT_TRUE(Platform::Json::FromText(Read(SOURCE / "cdn" / "version.txt"), versions, &error)) << error;
    EXPECT_GT(versions.store, 0);
    EXPECT_GT(versions.tid, 0);
}

TEST_F(ContentFiles, BuiltInSoundsDecodeIntoTheirPlayersAndTheAchievementTablesExist) {
    // The loader has to be in place before the effects and the menu music are loaded through this
    // world.
    world().Service<Platform::AudioSystem>().SetLoader(std::make_shared<Platform::SndfileClipLoader>());
    auto& audio = Vantu::Utils::AudioManager::Instance();
    ASSERT_TRUE(Vantu::Utils::BuiltInSounds::LoadEffects(world(), audio));
    // Stops the test on a wrong count, because the countdown is read by its index, 3, below.
    ASSERT_EQ(audio.cachedSound.size(), 4u);
    for (const auto& clip : audio.cachedSound) EXPECT_GT(clip->length(), 0.05f);
    // The continue offer's countdown ticks through its eight seconds.
    EXPECT_NEAR(audio.cachedSound[3]->length(), 8.0f, 0.01f);
    auto music = Vantu::Utils::BuiltInSounds::LoadMenuMusic(world());
    ASSERT_TRUE(music);
    EXPECT_GT(music->length(), 10.0f);

    // The reader is installed before the background MIDI is loaded, as that step needs something
    // to parse the file.
    Platform::StandardMidiFileReader::Install();
    auto& player = Vantu::Utils::MidiPlayer::Instance();
    ASSERT_TRUE(Vantu::Utils::BuiltInSounds::LoadBackgroundMidi(player));
    EXPECT_FALSE(player.queueNoteData.empty());

    // Only the presence of these two tables is checked, not their content.
    EXPECT_TRUE(Platform::Resources::LoadText("achievementProperties"));
    EXPECT_TRUE(Platform::Resources::LoadText("achievement"));
}

}  // namespace
