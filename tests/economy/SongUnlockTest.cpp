// Which songs are open, buying with diamonds, trading crowns, trials after an advertisement and the
// songs a run unlocks.
#include <gtest/gtest.h>

#include <limits>

#include "EconomyFixture.h"
#include "core/game/GameConsts.h"
#include "economy/LockedSongManager.h"
#include "economy/NewlyUnlockedSongModel.h"
#include "economy/SongUnlockRules.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::LockedSongManager;
using Vantu::Keyfall::NewlyUnlockedSongModel;
using Vantu::Keyfall::SongDataModel;
using Vantu::Keyfall::SongUnlockRules;
using Vantu::Keyfall::SongUnlockSwitches;
using Vantu::Utils::TimeHelper;

// Checks the rules that open a song, from the song's own star price, the switches of its list item
// and what the profile holds. Stars and crowns are put in as high scores, so a test calls Ready
// and then scores().Initialize() before it relies on totals. SongUnlockRules reports shortfalls
// through static callbacks, which the tests set and clear again because they outlive a test.
// Trials are recorded with explicit times, while the LockedSongManager panel goes by the fixture's
// clock.
SongDataModel Song(const std::string& id, int starsToUnlock, int price = 30, int trial = 0) {
    SongDataModel s;
    s.storeID = id;
    s.name = "Song " + id;
    s.starsToUnlock = starsToUnlock;
    s.pricePrimary = price;
    s.TrywithAds = trial;
    return s;
}

struct UnlockCase {
    const char* name;
    // 0 is open to everyone, and -1 cannot be reached by any number of stars.
    int starsToUnlock;
    // The crown price, then whether crowns are traded for the song, then whether owning that total
    // opens it.
    SongUnlockSwitches item;
    int stars;  // the player's best stars (one song holds them all, three per song)
    int crowns;
    bool bought;
    bool unlocked;
    // Empty, with an amount of 0, when there is no shortfall to tell the player about.
    const char* missingKey;
    int missingAmount;
    const char* price;
};

class UnlockState : public EconomyTest, public testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockState, FollowsTheStarCrownAndPurchaseRules) {
    const auto& c = GetParam();
    auto record = Record(20, 20, 0, thisDevice);
    // Spreads the totals over as many songs as needed, at most three each: 5 stars become one song
    // with 3 and one with 2.
    for (int given = 0, i = 0; given < std::max(c.stars, c.crowns); ++i, given += 3)
        record.listHighscore.push_back(MakeScore("played" + std::to_string(i), 1,
                                                 std::min(3, c.stars - given),
                                                 std::max(0, std::min(3, c.crowns - given))));
    if (c.bought) record.listBoughtSongs = {"s"};
    Ready(record);
    scores().Initialize();
    // The totals are asserted first, so a mistake in the setup is not taken for a wrong rule.
    ASSERT_EQ(profile().TotalStars(), c.stars);
    ASSERT_EQ(profile().TotalCrowns(), c.crowns);
    // The song costs 30 diamonds and allows a trial, so each locked case must offer one.
    auto state = SongUnlockRules::CheckCurrentStarToUnlockSong(Song("s", c.starsToUnlock, 30, 1), c.item);
    EXPECT_EQ(state.unlocked, c.unlocked);
    EXPECT_EQ(state.missingKey, c.missingKey);
    EXPECT_EQ(state.missingAmount, c.missingAmount);
    EXPECT_EQ(state.priceLabel, c.price);
    EXPECT_EQ(state.priceIsCrowns, !c.unlocked && c.item.unlockWithCrown);
    EXPECT_EQ(state.offersTrial, !c.unlocked);
}

// One star short is 6 - 5 = 1, and the crown total is short by 10 - 7 = 3. A song with -1 stays
// locked at 30 stars and names nothing missing, since more stars would not help. Reaching the
// crown total opens a song whose 99 stars are far off. The traded song shows its 20 crowns as the
// price in place of the 30 diamonds, and names no shortfall although the player has only 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, UnlockState,
    testing::Values(
        UnlockCase{"FreeSong", 0, {}, 0, 0, false, true, "", 0, ""},
        UnlockCase{"EnoughStars", 6, {}, 6, 0, false, true, "", 0, ""},
        UnlockCase{"OneStarShort", 6, {}, 5, 0, false, false, "more_star_to_unlock", 1, "x 30"},
        UnlockCase{"NeverByStars", -1, {}, 30, 0, false, false, "", 0, "x 30"},
        UnlockCase{"NeverByStarsButBought", -1, {}, 0, 0, true, true, "", 0, ""},
        UnlockCase{"CrownTotalReached", 99, {10, false, true}, 0, 10, false, true, "", 0, ""},
        UnlockCase{
            "CrownTotalShort", 99, {10, false, true}, 0, 7, false, false, "more_crown_to_unlock", 3, "x 30"},
        UnlockCase{"TradedForCrowns", 99, {20, true, false}, 3, 3, false, false, "", 0, "x 20"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomyTest, BuyingForExactlyTheDiamondsOwnedLeavesNoneAndUnlocks) {
    Ready(Record(20, 30, 0, thisDevice));
    int shortfalls = 0;
    // The callback writes to a local variable, so it has to be cleared before the test ends.
    SongUnlockRules::OnBuySongWithDisk = [&] { ++shortfalls; };
    // A price equal to the purse is affordable: 30 - 30 leaves 0. The next purchase, for 1, fails,
    // calls back once and adds nothing to the bought list.
    EXPECT_TRUE(SongUnlockRules::BuySongWithDiamonds(Song("s", 99, 30)));
    EXPECT_EQ(profile().CurrentDiamond(), 0);
    EXPECT_TRUE(SongUnlockRules::CheckCurrentStarToUnlockSong(Song("s", 99), {}).unlocked);
    EXPECT_FALSE(SongUnlockRules::BuySongWithDiamonds(Song("t", 99, 1)));
    EXPECT_EQ(shortfalls, 1);
    EXPECT_EQ(profile().ListBoughtSongs()->size(), 1u);
    SongUnlockRules::OnBuySongWithDisk = nullptr;
}

TEST_F(EconomyTest, TradingCrownsLowersTheStoredFieldButNotTheTotal) {
    auto record = Record(20, 20, 0, thisDevice);
    record.listHighscore = {MakeScore("a", 1, 3, 3), MakeScore("b", 1, 3, 3), MakeScore("c", 1, 3, 3),
                            MakeScore("d", 1, 3, 3)};
    Ready(record);
    scores().Initialize();
    std::vector<int> asked;
    SongUnlockRules::OnNeedMoreCrowns = [&](int n) { asked.push_back(n); };
    SongUnlockSwitches item{10, true, false};
    EXPECT_TRUE(SongUnlockRules::UnlockSongWithCrowns(Song("s", 99), item));
    // Four songs with 3 crowns each make 12, and paying 10 leaves 2 in the stored field. The total
    // is still 12, because it comes from the scores and not from that field.
    EXPECT_EQ(profile().RawUserData()->crowns, 2);
    EXPECT_EQ(profile().TotalCrowns(), 12);
    item.crownsUnlock = 40;
    EXPECT_FALSE(SongUnlockRules::UnlockSongWithCrowns(Song("t", 99), item));
    // The callback receives the full price of 40, not the part that is missing.
    EXPECT_EQ(asked, std::vector<int>{40});
    SongUnlockRules::OnNeedMoreCrowns = nullptr;
}

TEST(SongUnlockRulesTest, TheLastFourSongsAskTenToFortyCrowns) {
    // With six songs the first two stay at 10 and the last four climb from 10 to 40. With only
    // two, the climb still begins at 10 and simply ends early at 20.
    EXPECT_EQ(SongUnlockRules::CrownsUnlockOfCatalogue(6), (std::vector<int>{10, 10, 10, 20, 30, 40}));
    EXPECT_EQ(SongUnlockRules::CrownsUnlockOfCatalogue(2), (std::vector<int>{10, 20}));
}

TEST_F(EconomyTest, TheTrialCounterRunsOneToFourAndTheOfferWaitsADayAfterThree) {
    Ready(Record(20, 20, 0, thisDevice));
    auto at = [](double s) { return TimeHelper::UnixTimeStampToDateTime(s); };
    std::vector<int> counts;
    std::vector<bool> withheld;
    double t = now;
    for (int trial = 0; trial < 5; ++trial) {
        // Raised before every run, because recording the trial has to lower it again.
        Vantu::Keyfall::GameConsts::isPlayingLockedSong = true;
        LockedSongManager::RecordTrialRun("s", 2, 1, at(t));
        EXPECT_FALSE(Vantu::Keyfall::GameConsts::isPlayingLockedSong);
        counts.push_back(profile().SongsPlayedUsingAds()->back().count);
        withheld.push_back(
            LockedSongManager::IsTrialWithheld("s", *profile().SongsPlayedUsingAds(), 3, at(t + 60)));
        t += 3600;
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_EQ(withheld, (std::vector<bool>{false, false, true, false, false}));
    // Five trials of the same song update one entry in each list instead of adding new ones.
    ASSERT_EQ(profile().SongsPlayedUsingAds()->size(), 1u);
    ASSERT_EQ(profile().LockedSongList()->size(), 1u);
    EXPECT_EQ(profile().LockedSongList()->back().highestStar, 2);
    EXPECT_EQ(profile().ListHighScore()->size(), 0u);  // a trial credits nothing
}

TEST_F(EconomyTest, TheOfferComesBackTwentyFourHoursAfterTheThirdTrial) {
    Ready(Record(20, 20, 0, thisDevice));
    auto at = [](double s) { return TimeHelper::UnixTimeStampToDateTime(s); };
    for (int trial = 0; trial < 3; ++trial) LockedSongManager::RecordTrialRun("s", 0, 0, at(now));
    auto& trials = *profile().SongsPlayedUsingAds();
    // The wait is 86400 s from the third trial. One second before that the offer is still
    // withheld, and at exactly 86400 it is back.
    EXPECT_TRUE(LockedSongManager::IsTrialWithheld("s", trials, 3, at(now + 24 * 3600 - 1)));
    EXPECT_FALSE(LockedSongManager::IsTrialWithheld("s", trials, 3, at(now + 24 * 3600)));
    EXPECT_FALSE(LockedSongManager::IsTrialWithheld("s", trials, 0, at(now)));  // 0 never locks
    EXPECT_FALSE(LockedSongManager::IsTrialWithheld("other", trials, 3, at(now)));
    // The frequency is a remote setting: any whole number, with any count the record holds.
    auto extreme = trials;
    // The smallest 32-bit number is a multiple of -1, so the offer is withheld, but it is no
    // multiple of the largest one. Taking the first remainder in plain 32-bit arithmetic would
    // overflow.
    extreme.back().count = std::numeric_limits<int32_t>::min();
    EXPECT_TRUE(LockedSongManager::IsTrialWithheld("s", extreme, -1, at(now)));
    EXPECT_FALSE(
        LockedSongManager::IsTrialWithheld("s", extreme, std::numeric_limits<int32_t>::max(), at(now)));

    auto& item = world().CreateObject("songItem");
    auto& manager = item.AddComponent<LockedSongManager>();
    manager.btnPlayWithAds = &item.AddChild("btnPlayWithAds");
    manager.lockedText = &item.AddChild("lockedText");
    // The trials were stamped with now, so moving the clock by a minute leaves the panel inside
    // the waiting day: the text shows and the button does not. Another 24 hours swap the two, once
    // ActivePanel is called again.
    now += 60;
    manager.ActivePanel(Song("s", 99, 30, 1));
    EXPECT_FALSE(manager.btnPlayWithAds->activeSelf());
    EXPECT_TRUE(manager.lockedText->activeSelf());
    now += 24 * 3600;
    manager.ActivePanel(Song("s", 99, 30, 1));
    EXPECT_TRUE(manager.btnPlayWithAds->activeSelf());
    EXPECT_FALSE(manager.lockedText->activeSelf());
}

TEST(NewlyUnlockedSongsTest, CollectsTheSongsWhoseStarPriceTheRunReachedInCatalogueOrder) {
    std::vector<SongDataModel> catalogue = {Song("a", 3), Song("b", 6), Song("c", 4),
                                            Song("d", 7), Song("e", 5), Song("f", -1)};
    // Going from 3 to 6 stars opens prices above 3 and up to 6. That leaves out a, which was open
    // before, d at 7 and f, which stars never open; e at 5 would fit but is in the list of
    // exclusions. What remains is b before c, in catalogue order and not by price.
    auto model = NewlyUnlockedSongModel::Collect(3, 6, catalogue, {"e"});
    std::vector<std::string> ids;
    for (auto& s : model.newlyUnlockedSongs) ids.push_back(s.storeID);
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "c"}));
    // A run that gains no stars unlocks nothing, not even the song priced at exactly 6.
    EXPECT_TRUE(NewlyUnlockedSongModel::Collect(6, 6, catalogue, {}).newlyUnlockedSongs.empty());
}

}  // namespace
}  // namespace MuvraTest
