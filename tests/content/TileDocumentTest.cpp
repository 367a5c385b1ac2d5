/*
 * Checks how tile documents are written, read, refused and stored on disk. The first tests work on
 * text in memory: WriteDocument gives compact JSON, and ParseDocument accepts only a document that
 * can give a run, otherwise returning a reason. The TileStore tests point the static store at a
 * temporary folder and go through saving, loading, deleting and built-in resources. The two ways
 * of reading differ: LoadTileData takes back a saved list whose timing is still zero, while
 * ParseDocument refuses the same text. Folder settings are static, so they have to be put back for
 * the tests that follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/tiles/LongNotePlayedData.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Storage.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"
#include "support/TileDocumentBuilder.h"

using namespace Vantu::Keyfall;
using MuvraTest::TileDocumentBuilder;

namespace {

// Lists the keys in the order the object iterates them. The expected lists below are not
// alphabetical, so they also depend on the JSON value keeping keys in the order of the text.
std::vector<std::string> Keys(const Platform::Json::Value& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

class TileStore : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override { SaveBinarySongDataSystem::SetWritableDirectory(dir.path().string()); }
    // An empty name removes the folder setting, after which the store falls back to the platform's
    // own writable path.
    void TearDown() override { SaveBinarySongDataSystem::SetWritableDirectory(""); }
    void WriteFile(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read on the next line. Going through GetSavePath gives the name the
        // extension the store looks for.
        std::ofstream(SaveBinarySongDataSystem::GetSavePath(name), std::ios::binary) << bytes;
    }
    MuvraTest::TempDirectory dir;
};

}  // namespace

TEST(TileDocument, KeysAreWrittenInDeclarationOrderWithoutIndentation) {
    auto text = TileDocumentBuilder("k", 3).Long(144).Build();
    std::string doc = SaveBinarySongDataSystem::WriteDocument(text);
    // No line break and no space after a colon: the document is written in its compact form.
    EXPECT_EQ(doc.find('\n'), std::string::npos);
    EXPECT_EQ(doc.find(": "), std::string::npos);
    auto v = *Platform::Json::Parse(doc);
    EXPECT_EQ(Keys(v), (std::vector<std::string>{"songDataModel", "titledata", "BPM", "tickPerQuarterNote",
                                                 "denominator"}));
    EXPECT_EQ(Keys(v["songDataModel"]),
              (std::vector<std::string>{
                  "ID",           "name",         "author",        "songURL", "posterURL",   "storeID",
                  "version",      "pricePrimary", "starsToUnlock", "maxBPM",  "tickPerTile", "speedModifier",
                  "speedPerStar", "speedTable",   "singerNames",   "Actors",  "Genre",       "musicDirector",
                  "lyricist",     "type",         "TrywithAds"}));
    EXPECT_EQ(
        Keys(v["titledata"][0]),
        (std::vector<std::string>{"notes", "type", "subType", "soundDelay", "startTime", "startTimeInTicks",
                                  "durationInTicks", "duration", "score", "index"}));
    EXPECT_EQ(Keys(v["titledata"][0]["notes"][0]),
              (std::vector<std::string>{"timeAppear", "nodeID", "duration", "durationInTick", "tickAppear",
                                        "volume"}));
    // Enumerations as their integers.
    EXPECT_EQ(v["titledata"][0]["type"], 7);
    EXPECT_EQ(v["titledata"][0]["subType"], 1);
}

TEST(TileDocument, AbsentKeysKeepTheirDefaults) {
    // Only what a run cannot do without is given.
    auto doc = SaveBinarySongDataSystem::ParseDocument(
        R"({"songDataModel":{"tickPerTile":96,"speedModifier":1},"BPM":120,"tickPerQuarterNote":96,)"
        R"("titledata":[{"type":7},{"notes":[{"nodeID":61}]}]})");
    // The speed table, the denominator and most tile fields are left out, and the document still
    // passes the checks for a playable one.
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->songDataModel.version, 0);
    EXPECT_EQ(doc->denominator, 0);
    EXPECT_EQ(doc->songDataModel.speedTable, std::vector<float>(5, 0.0f));
    EXPECT_EQ(doc->songDataModel.type, SongItemType::Normal);
    ASSERT_EQ(doc->titledata.size(), 2u);
    // An absent type and an absent subType have different defaults: the second tile reads as
    // Empty, while the first tile's missing subType reads as Normal.
    EXPECT_EQ(doc->titledata[0].type, TileType::LongNote);
    EXPECT_EQ(doc->titledata[0].subType, TileType::Normal);
    EXPECT_EQ(doc->titledata[1].type, TileType::Empty);
    EXPECT_EQ(doc->titledata[1].notes[0].nodeID, 61);
    EXPECT_EQ(doc->titledata[1].notes[0].volume, 0);
}

TEST(TileDocument, ANewSongRecordHoldsFiveZeroSpeeds) {
    EXPECT_EQ(SongDataModel{}.speedTable, std::vector<float>(5, 0.0f));
    // The index starts at -1, so it cannot be mistaken for the first element, which is 0.
    EXPECT_EQ(LongNotePlayedData{}.noteDataPlayedIndex, -1);
}

TEST(TileDocument, TextThatIsNotATileDocumentGivesNoListAndAReason) {
    // The first three texts are not complete JSON. The next five are valid JSON with the wrong
    // kind of value somewhere. The last four hold numbers far out of range: 4294967297, for
    // instance, is 2^32 + 1 and would become a harmless-looking 1 if it were cut to 32 bits.
    const char* cases[] = {
        "",
        "not json",
        "{\"titledata\":[{\"type\":7}",
        "[]",
        "{\"titledata\":5}",
        "{\"titledata\":[3]}",
        "{\"BPM\":\"fast\"}",
        "{\"songDataModel\":{\"speedTable\":[\"x\"]}}",
        "{\"titledata\":[{\"notes\":[{\"nodeID\":1e300}]}]}",
        "{\"titledata\":[{\"durationInTicks\":-3e12}]}",
        "{\"BPM\":12888888888888880}",
        "{\"songDataModel\":{\"version\":4294967297}}",
    };
    for (const char* text : cases) {
        // A fresh string for each case, so a reason left by an earlier text cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(SaveBinarySongDataSystem::ParseDocument(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// A document that reads as JSON but cannot give a run: each case spoils one value of a playable
// document (2 rows a second, five long tiles of two rows) and names the field the refusal must name.
struct UnplayableCase {
    // Becomes the last part of the test's name, so it has to be unique within the list and made of
    // letters and digits.
    const char* name;
    // A plain function pointer, so the lambdas in the list cannot capture anything; all they need
    // comes in through the document.
    void (*spoil)(Platform::Json::Value& doc);
    // The full path of the field as the error writes it, with list indexes counted from 0.
    const char* field;
};
class UnplayableDocument : public testing::TestWithParam<UnplayableCase> {};

TEST_P(UnplayableDocument, IsRefusedNamingTheField) {
    TileDocumentBuilder song;
    // Tiles 0 to 2 are normal and tile 3 is the long one, which is why the case about an overlong
    // tile changes titledata[3].
    song.Normals(3).Long(192).Normals(2);
    auto doc = Platform::Json::Parse(song.Text());
    ASSERT_TRUE(doc);
    // The untouched document goes through the same Dump and parse first. If it were refused
    // already, the refusal below would prove nothing about the spoiled value.
    ASSERT_TRUE(SaveBinarySongDataSystem::ParseDocument(Platform::Json::Dump(*doc))) << "playable as built";
    GetParam().spoil(*doc);
    std::string error;
    EXPECT_FALSE(SaveBinarySongDataSystem::ParseDocument(Platform::Json::Dump(*doc), &error));
    // The reason starts with the field and a colon, as in "BPM: 0 does not move the board", which
    // is cut to "BPM". Without a colon the whole text is compared, and the case fails.
    EXPECT_EQ(error.substr(0, error.find(':')), GetParam().field) << error;
}

// Several of these values have the right type and sign and are refused for their size alone.
// 2147483647 still fits a 32-bit integer, 3e38 still fits a float, and 1e-38 is above zero but too
// small to move anything. The long tile of 96000000 ticks would cover a million rows at 96 ticks a
// row.
INSTANTIATE_TEST_SUITE_P(
    Values, UnplayableDocument,
    testing::Values(
        UnplayableCase{"NoTicksPerTile", [](auto& d) { d["songDataModel"]["tickPerTile"] = 0; },
                       "songDataModel.tickPerTile"},
        UnplayableCase{"NegativeTicksPerTile", [](auto& d) { d["songDataModel"]["tickPerTile"] = -96; },
                       "songDataModel.tickPerTile"},
        UnplayableCase{"HugeTicksPerTile", [](auto& d) { d["songDataModel"]["tickPerTile"] = 2147483647; },
                       "songDataModel.tickPerTile"},
        UnplayableCase{"NoTempo", [](auto& d) { d["BPM"] = 0; }, "BPM"},
        UnplayableCase{"NegativeTempo", [](auto& d) { d["BPM"] = -120; }, "BPM"},
        UnplayableCase{"TempoTooSlowToMove", [](auto& d) { d["BPM"] = 0.001; }, "BPM"},
        UnplayableCase{"TempoBeyondAnyTouch", [](auto& d) { d["BPM"] = 100000; }, "BPM"},
        UnplayableCase{"NoTicksPerQuarterNote", [](auto& d) { d["tickPerQuarterNote"] = 0; },
                       "tickPerQuarterNote"},
        UnplayableCase{"DenominatorPastEveryNoteValue", [](auto& d) { d["denominator"] = 40; },
                       "denominator"},
        UnplayableCase{"BackwardsSpeedModifier", [](auto& d) { d["songDataModel"]["speedModifier"] = -1; },
                       "songDataModel.speedModifier"},
        UnplayableCase{"BackwardsSpeedFactor", [](auto& d) { d["songDataModel"]["speedTable"][2] = -1; },
                       "songDataModel.speedTable[2]"},
        UnplayableCase{"StillSpeedFactor", [](auto& d) { d["songDataModel"]["speedTable"][1] = 1e-38; },
                       "songDataModel.speedTable[1]"},
        UnplayableCase{"RunawaySpeedFactor", [](auto& d) { d["songDataModel"]["speedTable"][4] = 3e38; },
                       "songDataModel.speedTable[4]"},
        UnplayableCase{"FactorThatOutrunsAPerfectPlayer",
                       [](auto& d) {
                           // 1000 / 60 is about 16.7 rows a second, and the factor 2 makes it
                           // about 33.3. The limit applies to the product, and the refusal names
                           // BPM even though the table entry was changed too.
                           d["BPM"] = 1000;  // 16.7 rows a second, twice that from the second crown
                           d["songDataModel"]["speedTable"][3] = 2;
                       },
                       "BPM"},
        UnplayableCase{"LongTileNoRunCanHold",
                       [](auto& d) { d["titledata"][3]["durationInTicks"] = 96000000; },
                       "titledata[3].durationInTicks"},
        UnplayableCase{"NullTileList", [](auto& d) { d["titledata"] = nullptr; }, "titledata"},
        UnplayableCase{"NoTileList", [](auto& d) { d.erase("titledata"); }, "titledata"},
        UnplayableCase{"EmptyTileList", [](auto& d) { d["titledata"] = Platform::Json::Value::array(); },
                       "titledata"},
        UnplayableCase{"NestedObjectsOnly",
                       [](auto& d) { d = Platform::Json::Value::parse(R"({"a":{"b":{"c":{}}}})"); },
                       "titledata"}),
    [](const testing::TestParamInfo<UnplayableCase>& info) { return std::string(info.param.name); });

TEST(TileDocument, ADocumentWithoutASpeedFactorPlaysAtTheNaturalPace) {
    TileDocumentBuilder song;
    song.Normals(3);
    auto doc = Platform::Json::Parse(song.Text());
    ASSERT_TRUE(doc);
    (*doc)["songDataModel"].erase("speedModifier");
    auto read = SaveBinarySongDataSystem::ParseDocument(Platform::Json::Dump(*doc));
    ASSERT_TRUE(read);
    // Other absent numbers, such as the version, read as 0. This one reads as 1, so the speed is
    // left as the tempo gives it.
    EXPECT_EQ(read->songDataModel.speedModifier, 1.0f);
}

TEST(TileDocument, AZeroFirstSpeedFactorStandsForTheDefaultTableAndIsPlayable) {
    TileDocumentBuilder song;
    // These five zeros are also what a new SongDataModel holds. They are accepted although a
    // single 1e-38 further along the table is refused, because a zero in first place selects the
    // default table instead of being used as a speed.
    song.SpeedTable({0, 0, 0, 0, 0}).Normals(3);
    EXPECT_TRUE(SaveBinarySongDataSystem::ParseDocument(song.Text()));
}

TEST_F(TileStore, SavedDocumentReadsBackWholeAndStaysSevenBit) {
    TileDocumentBuilder b("song-é", 4);
    b.Normal().Dual().Dual().Long(144);
    SongTileData saved = b.Build();
    saved.songDataModel.name = "Ánh trăng 月光 — “live”";
    saved.titledata[1].soundDelay = 0.125f;
    // One third has no exact decimal form, so the text must carry enough digits to give back the
    // identical float. The 0.125 above is exact and would survive with fewer.
    saved.titledata[2].notes[0].volume = 1.0f / 3.0f;
    ASSERT_TRUE(SaveBinarySongDataSystem::SaveTileData(saved, "s1"));
    ASSERT_TRUE(SaveBinarySongDataSystem::IsTileDataExist("s1"));

    std::ifstream in(SaveBinarySongDataSystem::GetSavePath("s1"), std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The loop variable is unsigned on purpose of the comparison: where char is signed, a byte of
    // 0x80 or more would be negative and pass.
    for (unsigned char c : raw) ASSERT_LT(c, 0x80);
    // U+6708 is the first of the two Chinese characters in the name, written as an escape instead
    // of its UTF-8 bytes.
    EXPECT_NE(raw.find("\\u6708"), std::string::npos);

    auto loaded = SaveBinarySongDataSystem::LoadTileData("s1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->songDataModel.name, saved.songDataModel.name);
    EXPECT_EQ(loaded->songDataModel.storeID, "song-é");
    // Comparing the written forms covers every field that is written, without naming each one
    // here.
    EXPECT_EQ(SaveBinarySongDataSystem::WriteDocument(*loaded),
              SaveBinarySongDataSystem::WriteDocument(saved));
    EXPECT_EQ(loaded->titledata[2].notes[0].volume, 1.0f / 3.0f);
    EXPECT_EQ(loaded->titledata[1].subType, TileType::Dual);
    // Written whole under another name first: nothing but the document is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(TileStore, PathsExistenceAndDeletion) {
    EXPECT_EQ(SaveBinarySongDataSystem::GetSavePath("abc"), dir.path().string() + "/abc.bytes");
    EXPECT_FALSE(SaveBinarySongDataSystem::IsTileDataExist(""));
    EXPECT_FALSE(SaveBinarySongDataSystem::IsTileDataExist("missing"));
    EXPECT_FALSE(SaveBinarySongDataSystem::LoadTileData("missing"));
    EXPECT_EQ(log.lines.size(), 0u);  // a missing file is no failure
    // Deleting reports whether the file is gone afterwards, so a name that was not there counts as
    // success.
    EXPECT_TRUE(SaveBinarySongDataSystem::DeleteTileData("missing"));
    // An empty object is no playable document, but deleting does not depend on what the file
    // holds.
    WriteFile("x", "{}");
    EXPECT_TRUE(SaveBinarySongDataSystem::DeleteTileData("x"));
    EXPECT_FALSE(SaveBinarySongDataSystem::IsTileDataExist("x"));
}

TEST_F(TileStore, NamesThatAreNotPlainFileNamesNeverReachTheDisk) {
    // Resources are read from a "songs" folder under their root and saved files from the root
    // itself. From there "../../outside" and "../outside" would both lead to the one file placed
    // in the upper folder.
    std::filesystem::create_directories(dir.path() / "inner" / "songs");
    SaveBinarySongDataSystem::SetWritableDirectory((dir.path() / "inner").string());
    SaveBinarySongDataSystem::SetResourceDirectory((dir.path() / "inner").string());
    // The file outside is a playable document, so a load that did follow one of the names would
    // succeed and be noticed.
    std::ofstream(dir.path() / "outside.bytes") << TileDocumentBuilder().Normals(2).Text();
    // The length 3 is needed because the literal would otherwise end at its zero byte and become
    // the ordinary name "a".
    const std::vector<std::string> names{"../outside", "../../outside",       "..", ".", "a/b",
                                         "a\\b",       std::string("a\0b", 3)};
    for (const std::string& name : names) {
        EXPECT_FALSE(SaveBinarySongDataSystem::SaveTileData(TileDocumentBuilder().Build(), name)) << name;
        EXPECT_FALSE(SaveBinarySongDataSystem::IsTileDataExist(name)) << name;
        EXPECT_FALSE(SaveBinarySongDataSystem::LoadTileData(name)) << name;
        // Deleting reports success for these names as well, so the result alone says little; the
        // check after the loop shows that the outside file is still there.
        EXPECT_TRUE(SaveBinarySongDataSystem::DeleteTileData(name)) << name;
        EXPECT_FALSE(SaveBinarySongDataSystem::LoadTileDataFromResource(name)) << name;
    }
    SaveBinarySongDataSystem::SetResourceDirectory("");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "outside.bytes"));
    // Only the "songs" folder made above may be left, which shows that no save wrote anything
    // under a changed name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "inner"), {}), 1);
}

TEST_F(TileStore, AFileThatDoesNotParseIsLoggedAndGivesNothing) {
    WriteFile("broken", "{\"titledata\":[{\"type\":");
    EXPECT_FALSE(SaveBinarySongDataSystem::LoadTileData("broken"));
    // One error line for a file that exists but cannot be read as a document; a missing file, by
    // contrast, logs nothing.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

TEST_F(TileStore, ABuiltInDocumentWhoseValuesGiveNoRunIsRefusedLikeOneThatDoesNotParse) {
    std::filesystem::create_directories(dir.path() / "songs");
    std::ofstream(dir.path() / "songs" / "still.bytes")
        << TileDocumentBuilder("still").Timing(0, 96, 2).Normals(3).Text();
    std::ofstream(dir.path() / "songs" / "broken.bytes") << "{\"titledata\":[";
    SaveBinarySongDataSystem::SetResourceDirectory(dir.path().string());
    EXPECT_FALSE(SaveBinarySongDataSystem::LoadTileDataFromResource("still"));
    EXPECT_FALSE(SaveBinarySongDataSystem::LoadTileDataFromResource("broken"));
    SaveBinarySongDataSystem::SetResourceDirectory("");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2);
    // The log names the resource by its path without the extension, followed by the field and
    // reason that ParseDocument gives.
    EXPECT_TRUE(log.Contains("tile data resource songs/still: BPM: 0 does not move the board"));
}

TEST_F(TileStore, AProgramsTileFileIsReadLikeEveryOtherDocument) {
    // The loader the desktop program and the simulator hand their --tiles file to: the run's own reader,
    // with its limits, and a reason that names the file.
    const auto good =
        dir.Write("good.bytes", TileDocumentBuilder("good").Timing(128, 480, 2).Normals(3).Text());
    // The first argument of Timing is the tempo, so this file is well-formed JSON that fails only
    // on BPM 0.
    const auto still =
        dir.Write("still.bytes", TileDocumentBuilder("still").Timing(0, 96, 2).Normals(3).Text());
    std::string error;
    auto doc = SaveBinarySongDataSystem::LoadDocumentFile(good.string(), &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->titledata.size(), 3u);
    EXPECT_EQ(doc->songDataModel.speedModifier, 1.0f);
    EXPECT_FALSE(SaveBinarySongDataSystem::LoadDocumentFile(still.string(), &error));
    // The text is the path, a fixed phrase and then the parser's own reason, so whoever started
    // the program sees both the file and the field.
    EXPECT_EQ(error, still.string() + " is not a tile-data document: BPM: 0 does not move the board");
    const std::string missing = (dir.path() / "missing.bytes").string();
    EXPECT_FALSE(SaveBinarySongDataSystem::LoadDocumentFile(missing, &error));
    // The same string was filled by the call before, so this also shows that a new reason replaces
    // the old one instead of being added to it.
    EXPECT_EQ(error, "cannot read " + missing);
}

TEST_F(TileStore, APreparedListIsStoredAndReadBeforeItsTimingIsFilledIn) {
    // The preparation from note data leaves the timing at 0 and may find no tile at all.
    SongTileData prepared;
    prepared.songDataModel.storeID = "raw";
    ASSERT_TRUE(SaveBinarySongDataSystem::SaveTileData(prepared, "raw"));
    // Loading a saved list skips the checks for a playable run; with them, a list stored at this
    // stage could not be picked up again to be completed.
    auto stored = SaveBinarySongDataSystem::LoadTileData("raw");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->songDataModel.storeID, "raw");
    // The same content is refused here, so the timing and the tiles have to be filled in before
    // the list goes through ParseDocument.
    EXPECT_FALSE(SaveBinarySongDataSystem::ParseDocument(SaveBinarySongDataSystem::WriteDocument(*stored)));
}

TEST_F(TileStore, SavingWhereNoFolderCanBeMadeFailsWithAWarning) {
    // A regular file stands where a parent folder would be needed, so creating the folder fails
    // whatever rights the user running the test has.
    std::ofstream(dir.path() / "plain-file") << "x";
    SaveBinarySongDataSystem::SetWritableDirectory((dir.path() / "plain-file" / "inner").string());
    EXPECT_FALSE(SaveBinarySongDataSystem::SaveTileData(TileDocumentBuilder().Normal().Build(), "s"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
}

TEST_F(TileStore, WithoutAFolderOfItsOwnTheStoreUsesThePlatformsRoots) {
    // Undoes the folder set in SetUp; otherwise the platform's paths changed below would not be
    // used.
    SaveBinarySongDataSystem::SetWritableDirectory("");
    const std::string writable = Platform::Storage::WritablePath();
    const auto resources = Platform::Resources::root();
    Platform::Storage::SetWritablePath((dir.path() / "data").string());
    Platform::Resources::SetRoot(dir.path() / "assets");
    std::filesystem::create_directories(dir.path() / "assets" / "songs");
    std::ofstream(dir.path() / "assets" / "songs" / "built.bytes")
        << TileDocumentBuilder("built").Normals(4).Text();

    EXPECT_TRUE(SaveBinarySongDataSystem::SaveTileData(TileDocumentBuilder().Normals(2).Build(), "mine"));
    // The test does not create the "data" folder itself, so a save into a folder that is not there
    // yet has to work.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "data" / "mine.bytes"));
    auto builtIn = SaveBinarySongDataSystem::LoadTileDataFromResource("built");
    // Both platform paths are restored before the assertion below, which could leave the test
    // early and pass the temporary folder on to later tests.
    Platform::Storage::SetWritablePath(writable);
    Platform::Resources::SetRoot(resources);
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn->titledata.size(), 4u);
}

TEST_F(TileStore, BuiltInDocumentsAreFoundByStoreID) {
    std::filesystem::create_directories(dir.path() / "songs");
    std::ofstream(dir.path() / "songs" / "hymn.bytes") << TileDocumentBuilder("hymn", 2).Normals(3).Text();
    SaveBinarySongDataSystem::SetResourceDirectory(dir.path().string());
    // The ID is turned into the file name "songs/hymn.bytes" under the resource folder, so a
    // built-in document must be named after its storeID.
    auto doc = SaveBinarySongDataSystem::LoadTileDataFromResource("hymn");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->titledata.size(), 3u);
    EXPECT_EQ(doc->songDataModel.version, 2);
    EXPECT_FALSE(SaveBinarySongDataSystem::LoadTileDataFromResource("other"));
    // Unlike a missing saved file, a missing built-in document leaves a line in the log with the
    // ID that was asked for.
    EXPECT_TRUE(log.Contains("NULLLL: other"));
    SaveBinarySongDataSystem::SetResourceDirectory("");
}

TEST(TileStoreReadFully, ReadsEveryChunkToTheEnd) {
    // The sizes cover an empty stream, a part of a chunk, exactly one chunk and two chunks with 17
    // bytes over. With exactly one chunk the data ends at the chunk's edge, where a reader could
    // drop the chunk or add a stray one.
    for (size_t size : {size_t{0}, size_t{10}, SaveBinarySongDataSystem::READ_CHUNK_SIZE,
                        2 * SaveBinarySongDataSystem::READ_CHUNK_SIZE + 17}) {
        std::string bytes(size, '\0');
        // The bytes run 3, 10, 17 and so on, wrapping at 256. Neighbours differ, so a lost or
        // shifted byte shows up, and zero and high bytes occur as well.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        std::istringstream in(bytes);
        auto read = SaveBinarySongDataSystem::ReadFully(in);
        EXPECT_EQ(std::string(read.begin(), read.end()), bytes) << size;
    }
}
