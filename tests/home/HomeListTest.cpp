// The order of the home list: special entries stand before the song of their catalogue index.
#include <gtest/gtest.h>

#include <string>

#include "meta/home/NewHomeSceneController.h"
#include "support/CaseName.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::HomeListEntry;
using Vantu::Keyfall::NewHomeSceneController;
using Settings = NewHomeSceneController::SpawnSettings;

// The list as letters: S a song (with its catalogue index), G a surprise gift, C the coming-soon
// banner, L the login tile.
std::string Shape(const std::vector<HomeListEntry>& entries) {
    std::string out;
    for (const auto& e : entries) {
        // A space goes before every entry but the first, so the result has no space at either end
        // and an empty list gives an empty text.
        if (!out.empty()) out += ' ';
        switch (e.kind) {
            case HomeListEntry::Kind::Song:
                out += "S" + std::to_string(e.songIndex);
                break;
            case HomeListEntry::Kind::SurpriseGift:
                out += "G";
                break;
            case HomeListEntry::Kind::ComingSoon:
                out += "C";
                break;
            case HomeListEntry::Kind::FbLogin:
                out += "L";
                break;
        }
    }
    return out;
}

// The number of songs in the catalogue, the settings that place special entries among them, and
// the expected list in the letters of Shape.
struct SpawnCase {
    const char* name;
    size_t songs;
    Settings settings;
    const char* shape;
};

class HomeListOrder : public testing::TestWithParam<SpawnCase> {};

TEST_P(HomeListOrder, PlacesSpecialEntriesBeforeTheirSong) {
    EXPECT_EQ(Shape(NewHomeSceneController::SpawnSongsItem(GetParam().songs, GetParam().settings)),
              GetParam().shape);
}

// Positions and rewards pair up by index: the first position gets the first reward. Positions are
// texts, so a case can also hold one that is not a number.
Settings Gifts(std::vector<std::string> positions, bool shown = true) {
    Settings s;
    // This switch governs the gifts as a whole: when it is off, valid positions place nothing.
    s.showGameListAd = shown;
    s.surpriseGiftPositions = std::move(positions);
    s.surpriseGiftRewardData = {"6`H", "3`D"};
    return s;
}
Settings ComingSoonAt(int position) {
    Settings s;
    s.songComingSoonPosition = position;
    return s;
}
// The tile needs both a position inside the catalogue and a player who is not logged in.
Settings LoginAt(int position, bool loggedIn) {
    Settings s;
    s.facebookLoginPosition = position;
    s.socialLoggedIn = loggedIn;
    return s;
}

// Positions count songs from zero, so 5 means before S5, the sixth song. Two gifts at 2 both stand
// before S2, since the first does not push the second along. "1.5" places nothing, where a parser
// that stops at the point would read 1 and put a gift before S1. A position past the end is
// dropped, not moved to the end of the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, HomeListOrder,
    testing::Values(
        SpawnCase{"coming soon at 5 stands right before the sixth song", 10, ComingSoonAt(5),
                  "S0 S1 S2 S3 S4 C S5 S6 S7 S8 S9"},
        SpawnCase{"two gifts at 2 stand before the third song", 4, Gifts({"2", "2"}), "S0 S1 G G S2 S3"},
        SpawnCase{"the default positions place one gift and skip the empty piece", 8, Gifts({"6", ""}),
                  "S0 S1 S2 S3 S4 S5 G S6 S7"},
        SpawnCase{"gifts stay out while the list shows no advertisement", 4, Gifts({"2", "2"}, false),
                  "S0 S1 S2 S3"},
        SpawnCase{"a position that is not a number places nothing", 3, Gifts({"x1", "1.5"}), "S0 S1 S2"},
        SpawnCase{"the login tile stands before its song for a player not logged in", 4, LoginAt(3, false),
                  "S0 S1 S2 L S3"},
        SpawnCase{"a logged-in player gets no login tile", 4, LoginAt(3, true), "S0 S1 S2 S3"},
        SpawnCase{"a position past the catalogue places nothing", 2, ComingSoonAt(5), "S0 S1"}),
    NameField{});

TEST(HomeListGifts, CarryTheRewardOfTheirPosition) {
    auto entries = NewHomeSceneController::SpawnSongsItem(4, Gifts({"1", "2"}));
    // Must hold before the entries are indexed. The gifts for songs 1 and 2 sit at list indexes 1
    // and 3, because the first gift and S1 both stand before the second.
    ASSERT_EQ(Shape(entries), "S0 G S1 G S2 S3");
    EXPECT_EQ(entries[1].reward, "6`H");
    EXPECT_EQ(entries[3].reward, "3`D");
}

struct CrownCase {
    const char* name;
    size_t songs;
    std::vector<int> crowns;
};
class HomeListCrowns : public testing::TestWithParam<CrownCase> {};

// The cost depends on how far a song is from the end of the catalogue, so the same index can cost
// differently in catalogues of different size.
TEST_P(HomeListCrowns, LastFourSongsCostMoreCrowns) {
    std::vector<int> crowns;
    // Default settings add no special entries here, so the collected crowns are one per song, in
    // catalogue order.
    for (const auto& e : NewHomeSceneController::SpawnSongsItem(GetParam().songs, {}))
        crowns.push_back(e.crownsUnlock);
    EXPECT_EQ(crowns, GetParam().crowns);
}

// With six songs the last four start at index 2 and cost 10, 20, 30 and 40, while the two before
// them stay at 10. With only three songs the steps start at the first one: 10, 20, 30.
INSTANTIATE_TEST_SUITE_P(Cases, HomeListCrowns,
                         testing::Values(CrownCase{"three songs", 3, {10, 20, 30}},
                                         CrownCase{"six songs", 6, {10, 10, 10, 20, 30, 40}}),
                         NameField{});

// The order is 1 when the installed version is newer, -1 when it is older and 0 when both count as
// equal.
struct VersionCase {
    const char* name;
    const char* installed;
    const char* published;
    int order;
};
class ForceUpdateVersions : public testing::TestWithParam<VersionCase> {};

TEST_P(ForceUpdateVersions, CompareNumberByNumber) {
    EXPECT_EQ(NewHomeSceneController::CompareVersions(GetParam().installed, GetParam().published),
              GetParam().order);
}

// Compared as text, "1.10" would come before "1.9"; as numbers 10 is above 9. The first part that
// differs decides, so "v2.0" beats "1.9.9" on 2 against 1. Missing parts read as zero: "1.0.3"
// against "1.0" compares 3 with 0.
INSTANTIATE_TEST_SUITE_P(Cases, ForceUpdateVersions,
                         testing::Values(VersionCase{"ten is newer than nine", "1.10", "1.9", 1},
                                         VersionCase{"nine is older than ten", "1.9", "1.10", -1},
                                         VersionCase{"a missing part counts as zero", "0.1", "0.1.0", 0},
                                         VersionCase{"a patch release is newer", "1.0.3", "1.0", 1},
                                         VersionCase{"a leading v is not part of the number", "v2.0", "1.9.9",
                                                     1},
                                         VersionCase{"a build suffix is ignored", "1.2.0-beta", "1.2", 0}),
                         NameField{});

}  // namespace
}  // namespace MuvraTest
