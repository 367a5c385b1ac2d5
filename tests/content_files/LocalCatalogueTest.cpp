// The player's own songs merged into the server's catalogue, and the catalogue table written back.
#include <gtest/gtest.h>

#include "content/catalogue/LocalCatalogue.h"
#include "content/catalogue/StoreCsvWriter.h"
#include "content/catalogue/StoreDataParser.h"
#include "support/HeadlessFixture.h"

namespace {
using namespace Vantu::Keyfall;

// The store id doubles as the display name, and the price, version and speed table keep the
// model's own defaults. A test that cares about one of those sets it afterwards.
SongDataModel Song(int32_t id, std::string storeID, std::string url,
                   SongItemType type = SongItemType::Normal) {
    SongDataModel s;
    s.ID = id;
    s.storeID = std::move(storeID);
    s.name = s.storeID;
    s.songURL = std::move(url);
    s.type = type;
    s.tickPerTile = 96;  // a tick length and speed a run can be played at
    s.speedModifier = 1;
    return s;
}

// Hot and new songs are copied into their lists, so a song then exists twice: a later change to
// the entry in listAllSongs doesn't reach its copy. Normal and Popular songs appear in
// listAllSongs alone.
StoreDataModel Catalogue(std::vector<SongDataModel> songs) {
    StoreDataModel c;
    c.version = 5;
    c.listAllSongs = std::move(songs);
    for (auto& s : c.listAllSongs) {
        if (s.type == SongItemType::Hot) c.listHotSongs.push_back(s);
        if (s.type == SongItemType::New) c.listNewSongs.push_back(s);
    }
    return c;
}

// Keeps the list's order, so comparing the result checks the order of the songs as well as which
// ones are there.
std::vector<std::string> Ids(const std::vector<SongDataModel>& list) {
    std::vector<std::string> ids;
    for (auto& s : list) ids.push_back(s.storeID);
    return ids;
}

using LocalCatalogueMerge = MuvraTest::HeadlessTest;

TEST_F(LocalCatalogueMerge, OwnSongsComeFirstWithTheirFileAddressAndTheServersCrownSongsStayLast) {
    StoreDataModel server = Catalogue({Song(1, "a", "", SongItemType::Hot), Song(2, "b", "b.ogg"),
                                       Song(3, "c", "c.ogg", SongItemType::New)});
    StoreDataModel local = Catalogue({Song(100000, "my_tune", "my_tune.ogg", SongItemType::New)});

    // Merge changes the server's catalogue in place and returns how many own songs went in.
    EXPECT_EQ(LocalCatalogue::Merge(server, local, "file:///data/mysongs/"), 1);

    EXPECT_EQ(Ids(server.listAllSongs), (std::vector<std::string>{"my_tune", "a", "b", "c"}));
    EXPECT_EQ(server.listAllSongs[0].songURL, "file:///data/mysongs/my_tune.ogg");
    EXPECT_EQ(server.listAllSongs[2].songURL, "b.ogg");  // the server's stay relative to its songs/
    EXPECT_EQ(Ids(server.listHotSongs), (std::vector<std::string>{"a"}));
    // An own song marked New goes to the front of the new list too, not just of the full one.
    EXPECT_EQ(Ids(server.listNewSongs), (std::vector<std::string>{"my_tune", "c"}));
    EXPECT_EQ(server.version, 5);
}

TEST_F(LocalCatalogueMerge, AnOwnSongClashingWithTheServerIsLeftOutAndTheServersRecordKept) {
    StoreDataModel server = Catalogue({Song(1, "a", "a.ogg"), Song(2, "b", "b.ogg")});
    // Three of the four clash or are unusable, each for another reason: "a" repeats a store id,
    // "other" repeats the number 2, and the third has an empty store id. That leaves "fine", hence
    // the 1 returned below.
    StoreDataModel local = Catalogue({Song(100000, "a", "mine.ogg"), Song(2, "other", "o.ogg"),
                                      Song(100002, "", "x.ogg"), Song(100003, "fine", "fine.ogg")});

    EXPECT_EQ(LocalCatalogue::Merge(server, local, "file:///m/"), 1);
    EXPECT_EQ(Ids(server.listAllSongs), (std::vector<std::string>{"fine", "a", "b"}));
    EXPECT_EQ(server.listAllSongs[1].songURL, "a.ogg");
    // One past the highest id in the local table, 100003. With no songs at all the numbering
    // starts at FIRST_LOCAL_ID.
    EXPECT_EQ(LocalCatalogue::NextId(local), 100004);
    EXPECT_EQ(LocalCatalogue::NextId(StoreDataModel{}), LocalCatalogue::FIRST_LOCAL_ID);
}

TEST(StoreCsvWriter, WrittenTableReadsBackWithEveryColumn) {
    SongDataModel s = Song(7, "quoted", "q.ogg", SongItemType::Popular);
    // The comma and the quotes would split or end the field unless the writer escapes them and the
    // parser undoes it.
    s.name = "Twinkle, \"Little\" Star";
    s.author = "Folk";
    s.posterURL = "quoted";
    s.version = 3;
    s.pricePrimary = 40;
    s.starsToUnlock = -1;
    s.maxBPM = 126;
    s.tickPerTile = 48;
    // 0.95 has no exact binary form, and the check below compares exactly, so the writer must put
    // out enough digits to give the same float back.
    s.speedModifier = 0.95f;
    s.speedTable = {1.0f, 1.08f, 1.16f, 1.24f, 1.32f};
    s.TrywithAds = 1;

    StoreDataModel read;
    std::string error;
    ASSERT_EQ(StoreDataParser::Parse(StoreCsvWriter::Write({s, Song(8, "plain", "")}), read, &error),
              StoreDataParser::Result::Parsed)
        << error;
    ASSERT_EQ(read.listAllSongs.size(), 2u);
    const SongDataModel& r = read.listAllSongs[0];
    EXPECT_EQ(r.name, s.name);
    EXPECT_EQ(r.songURL, "q.ogg");
    EXPECT_EQ(r.version, 3);
    EXPECT_EQ(r.pricePrimary, 40);
    EXPECT_EQ(r.starsToUnlock, -1);
    EXPECT_EQ(r.maxBPM, 126.0f);
    EXPECT_EQ(r.tickPerTile, 48);
    EXPECT_EQ(r.speedModifier, 0.95f);
    EXPECT_EQ(r.speedTable, s.speedTable);
    EXPECT_EQ(r.type, SongItemType::Popular);
    EXPECT_EQ(r.TrywithAds, 1);
    // An empty address comes back as an empty column; the row isn't dropped for it.
    EXPECT_EQ(read.listAllSongs[1].songURL, "");
}

}  // namespace
