// Rewards and purchases against the player's file: each reaches it in one save holding all of it (a
// kill between two saves would leave it paid in part: a daily reward paid and still on offer, diamonds
// spent for hearts never delivered); diamonds and hearts never wrap past the top of their range; a
// song priced below zero is not for sale.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "ShopFixture.h"
#include "core/profile/PlayerDataServices.h"
#include "economy/SongUnlockRules.h"
#include "meta/daily/DailyRewardItemView.h"
#include "meta/shop/ShopPage.h"
#include "meta/shop/ShopRules.h"
#include "support/CaseName.h"

namespace {

using MuvraTest::ShopTest;
using Vantu::Keyfall::DailyRewardItemView;
using Vantu::Keyfall::ProfileHelper;
using Vantu::Keyfall::ShopRules;
using Vantu::Keyfall::SongDataModel;
using Vantu::Keyfall::SongUnlockRules;
using Vantu::Keyfall::UserDataModel;

// The largest count an int holds, used below both as a starting balance and as the edge that sums
// must stop at.
constexpr int kMax = std::numeric_limits<int>::max();
// Handed to InitUI as the offer's identity. A claim must write the whole string, suffix included,
// into dailyRewardDate, which is how a row proves the offer was marked as taken.
const std::string kOffer = "03/10/2027 09:00:00_3";

// Only the diamond price varies between tests. The storeID is the value expected in
// listBoughtSongs after a purchase, and 99 stars is far more than the 12 crowns the seeded scores
// add up to, so the song starts out locked.
SongDataModel Song(int price) {
    SongDataModel song;
    song.storeID = "song-priced";
    song.name = "Priced";
    song.pricePrimary = price;
    song.starsToUnlock = 99;
    return song;
}

// One way of paying the player, with the balances it must leave behind. The balances are totals
// rather than differences, so changing the starting record in the test means changing every row.
struct RewardFlow {
    const char* name;
    // Runs the flow in the test's world; false when it refused.
    std::function<bool(Platform::World&)> run;
    int diamonds;  // held afterwards, from 100
    int lives;     // from 20
    // What else the reward must have written with the diamonds and hearts.
    std::function<bool(const UserDataModel&)> alsoSaved;
};

class OneSave : public MuvraTest::ShopTest, public testing::WithParamInterface<RewardFlow> {};

// Saves are counted through dataVersion, which goes up by one with each write. The record starts
// at 7, so 8 means exactly one save; a flow that saved the diamonds and then the hearts would
// leave 9.
TEST_P(OneSave, TheRewardReachesTheFileWholeInOneSave) {
    const RewardFlow& flow = GetParam();
    // The arguments are lives, diamonds, data version and device, in that order: lives come first,
    // while RewardFlow lists diamonds first.
    UserDataModel record = Record(20, 100, 7, "device");
    // Four songs at 3 crowns each give 12, enough for the SongForCrowns row, which asks for 10.
    for (const char* song : {"a", "b", "c", "d"})
        record.listHighscore.push_back(MuvraTest::MakeScore(song, 1, 3, 3));
    Ready(record);
    // Comes after Ready so that the scores added to the record above are there to be counted.
    scores().Initialize();         // 12 crowns
    screens.onGameScreen = false;  // the menus, where a change of diamonds is saved at once
    // An assertion, because after a refusal the balances below would only show the untouched
    // starting values.
    ASSERT_TRUE(flow.run(world()));
    EXPECT_EQ(profile().CurrentDiamond(), flow.diamonds);
    EXPECT_EQ(profile().CurrentLife(), flow.lives);
    // The checks above read the profile in memory; from here on they read what was written. A
    // reward that is credited but not saved passes the first group and fails here.
    auto saved = ReadLocal();
    ASSERT_TRUE(saved) << "nothing saved";
    EXPECT_EQ(saved->dataVersion, 8) << "saved in " << saved->dataVersion - 7 << " writes";
    EXPECT_EQ(saved->diamond, flow.diamonds);
    EXPECT_EQ(saved->life, flow.lives);
    EXPECT_TRUE(flow.alsoSaved(*saved));
}

// Each row starts from 100 diamonds and 20 lives. HeartsForDiamonds, for example, pays 20 diamonds
// for 5 lives and must end at 80 and 25. Rows whose call reports no result return true themselves,
// so for them only the balances and the saved record can show a failure.
INSTANTIATE_TEST_SUITE_P(
    Rewards, OneSave,
    testing::Values(
        RewardFlow{"DailyReward",
                   [](Platform::World& world) {
                       // The amounts are set on the component first, then InitUI makes it today's
                       // offer, and only then is it claimed.
                       auto& day = world.CreateObject("day").AddComponent<DailyRewardItemView>();
                       day.diamondReward = 5;
                       day.liveReward = 3;
                       day.InitUI(DailyRewardItemView::Today, kOffer, 3);
                       day.Claim();
                       return true;
                   },
                   105, 23, [](const UserDataModel& r) { return r.dailyRewardDate == kOffer; }},
        RewardFlow{"HeartsForDiamonds",
                   [](Platform::World&) { return ShopRules::ExchangeDiamondsForLives(20, 5, "lives_5"); }, 80,
                   25, [](const UserDataModel&) { return true; }},
        RewardFlow{"FreeVideo",
                   [](Platform::World&) {
                       // The diamonds and the count of watched videos have to land in the same
                       // save; otherwise a kill between the two could pay for a video that the
                       // hourly limit never counted.
                       ShopRules::CreditFreeVideo(5);
                       return true;
                   },
                   105, 20, [](const UserDataModel& r) { return r.totalAdsWatch == 1; }},
        RewardFlow{"VideoRewardMessage",
                   [](Platform::World&) {
                       Vantu::Keyfall::PlayerDataServices().AddDiamonds(5);
                       return true;
                   },
                   105, 20, [](const UserDataModel&) { return true; }},
        RewardFlow{"SongForDiamonds",
                   [](Platform::World&) { return SongUnlockRules::BuySongWithDiamonds(Song(60)); }, 40, 20,
                   [](const UserDataModel& r) {
                       // Comparing the whole list catches a missing entry as well as a song
                       // recorded twice.
                       return r.listBoughtSongs == std::vector<std::string>{"song-priced"};
                   }},
        RewardFlow{"SongForCrowns",
                   [](Platform::World&) {
                       // The song also has a diamond price of 60, yet the balance must stay at
                       // 100: this way of unlocking takes no diamonds.
                       return SongUnlockRules::UnlockSongWithCrowns(Song(60), {10, true, false});
                   },
                   100, 20,
                   [](const UserDataModel& r) {
                       return r.listBoughtSongs == std::vector<std::string>{"song-priced"};
                   }},
        RewardFlow{"FirstLogin",
                   [](Platform::World&) {
                       // Pays 25 diamonds, from 100 to 125. The reward's id must be saved along
                       // with them, as it is the record that this reward was collected.
                       ProfileHelper::Instance().processFbLoginReward();
                       return true;
                   },
                   125, 20,
                   [](const UserDataModel& r) {
                       return r.collectedRewards ==
                              std::vector<std::string>{ProfileHelper::FirstLoginRewardId()};
                   }}),
    MuvraTest::NameField());

// No frame passes between the two claims, so the first one must close the offer by itself. A
// second payment would show as 110 diamonds and 26 lives, and a second save as version 9.
TEST_F(ShopTest, ADailyRewardPressedTwiceInAFramePaysOnceInOneSave) {
    Ready(Record(20, 100, 7, "device"));
    screens.onGameScreen = false;
    auto& day = world().CreateObject("day").AddComponent<DailyRewardItemView>();
    day.diamondReward = 5;
    day.liveReward = 3;
    day.InitUI(DailyRewardItemView::Today, kOffer, 3);
    day.Claim();
    day.Claim();
    EXPECT_EQ(profile().CurrentDiamond(), 105);
    EXPECT_EQ(profile().CurrentLife(), 23);
    ASSERT_TRUE(ReadLocal());
    EXPECT_EQ(ReadLocal()->dataVersion, 8);
}

// ---- the top of the range

struct Saturation {
    const char* name;
    std::function<void(Platform::World&)> run;
    // The counts held afterwards, starting from kMax - 2 diamonds and kMax - 1 lives. A count the
    // flow does not touch is expected at its starting value.
    int diamonds;
    int lives;
};
class AtTheTop : public MuvraTest::ShopTest, public testing::WithParamInterface<Saturation> {};

// The start is so close to the top that even a reward of 5 passes it. The two counts start at
// different distances from the top, so a mix-up of diamonds and lives shows in the rows that
// change only one of them.
TEST_P(AtTheTop, CountsStayAtTheTopInsteadOfWrapping) {
    Ready(Record(kMax - 1, kMax - 2, 1, "device"));
    GetParam().run(world());
    EXPECT_EQ(profile().CurrentDiamond(), GetParam().diamonds);
    EXPECT_EQ(profile().CurrentLife(), GetParam().lives);
}

// Only additions stop at the top; spending stays exact. HeartsForDiamonds pays 1 from kMax - 2 and
// must hold kMax - 3, while its kMax lives added to kMax - 1 stop at kMax.
INSTANTIATE_TEST_SUITE_P(
    Additions, AtTheTop,
    testing::Values(
        Saturation{"DailyReward",
                   [](Platform::World& world) {
                       auto& day = world.CreateObject("day").AddComponent<DailyRewardItemView>();
                       day.diamondReward = 5;
                       day.liveReward = 5;
                       day.InitUI(DailyRewardItemView::Today, kOffer, 3);
                       day.Claim();
                   },
                   kMax, kMax},
        Saturation{"FreeVideo", [](Platform::World&) { ShopRules::CreditFreeVideo(kMax); }, kMax, kMax - 1},
        Saturation{"HeartsForDiamonds",
                   [](Platform::World&) { ShopRules::ExchangeDiamondsForLives(1, kMax, "x"); }, kMax - 3,
                   kMax},
        Saturation{"LivesKeeper",
                   [](Platform::World&) { Vantu::Utils::LivesManager::Instance().IncreaseLife(kMax); },
                   kMax - 2, kMax},
        Saturation{"FirstLogin", [](Platform::World&) { ProfileHelper::Instance().processFbLoginReward(); },
                   kMax, kMax - 1}),
    MuvraTest::NameField());

// A saved record as JSON text and the counts it must be read as.
struct ReadCase {
    const char* name;
    const char* json;
    int diamonds;
    int lives;
};
// Needs no shop or world, since the parser is called directly on the text.
class RecordRead : public testing::TestWithParam<ReadCase> {};

// The song list stands after the counts in each text, so a parser that gave up at a number out of
// range would lose it, and with it the player's purchases.
TEST_P(RecordRead, CountsPastTheRangeReadAtItsEdgesAndTheRestOfTheRecordStays) {
    auto record = ProfileHelper::ParseUserDataModel(GetParam().json);
    ASSERT_TRUE(record) << "the record was lost";
    EXPECT_EQ(record->diamond, GetParam().diamonds);
    EXPECT_EQ(record->life, GetParam().lives);
    EXPECT_EQ(record->listBoughtSongs, std::vector<std::string>{"kept"});
}

// The upper edge is kMax: 2147483648 is just one past it. The lower edge is 0 and not the smallest
// int, so -2147483603 reads as 0 although an int could hold it.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordRead,
    testing::Values(
        ReadCase{"AtTheTop", R"({"diamond":2147483647,"life":2147483647,"listBoughtSongs":["kept"]})", kMax,
                 kMax},
        ReadCase{"PastTheTop", R"({"diamond":2147483648,"life":99999999999999,"listBoughtSongs":["kept"]})",
                 kMax, kMax},
        ReadCase{"Negative", R"({"diamond":-2147483603,"life":-3,"listBoughtSongs":["kept"]})", 0, 0},
        ReadCase{"FarBelow", R"({"diamond":-99999999999,"life":5,"listBoughtSongs":["kept"]})", 0, 5}),
    MuvraTest::NameField());

// ---- prices below zero

class BelowZero : public MuvraTest::ShopTest, public testing::WithParamInterface<int> {};

// Without the refusal, paying a negative price would add diamonds: at -500 a balance of 45 would
// become 545. The balance, the bought list and the log are all checked, so a refusal that still
// changed something would fail.
TEST_P(BelowZero, ASongPricedBelowZeroIsNotForSaleAndSaysSo) {
    Ready(Record(20, 45, 1, "device"));
    const SongDataModel song = Song(GetParam());
    const auto state = SongUnlockRules::CheckCurrentStarToUnlockSong(song, {});
    EXPECT_FALSE(state.unlocked);
    EXPECT_FALSE(state.forSale);
    // The label stays empty so that the player is not shown a negative price.
    EXPECT_EQ(state.priceLabel, "");
    EXPECT_FALSE(SongUnlockRules::BuySongWithDiamonds(song));
    EXPECT_EQ(profile().CurrentDiamond(), 45);
    EXPECT_TRUE(profile().ListBoughtSongs()->empty());
    EXPECT_TRUE(log.Contains(SongUnlockRules::NOT_FOR_SALE_LOG));
    // Crowns still open it: that price is the item's, not the catalogue's.
    EXPECT_TRUE(SongUnlockRules::CheckCurrentStarToUnlockSong(song, {10, true, false}).forSale);
}

// The value just under zero, an ordinary negative one, and the smallest int, whose negation does
// not fit in an int.
INSTANTIATE_TEST_SUITE_P(Prices, BelowZero, testing::Values(-1, -500, std::numeric_limits<int>::min()));

// The boundary of the rule above: zero is still a valid song price. Offers of lives differ, as one
// that reads price 0 is not sold.
TEST_F(ShopTest, APriceOfZeroIsStillForSaleAndCostsNothing) {
    Ready(Record(20, 45, 1, "device"));
    EXPECT_TRUE(SongUnlockRules::CheckCurrentStarToUnlockSong(Song(0), {}).forSale);
    EXPECT_TRUE(SongUnlockRules::BuySongWithDiamonds(Song(0)));
    EXPECT_EQ(profile().CurrentDiamond(), 45);
}

// ---- two presses that reach one frame

TEST_F(ShopTest, HeartsPressedTwiceInOneFrameAreBoughtOnceAndAgainInTheNext) {
    Ready(Record(20, 100, 1, "device"));
    auto& page = BuildPage();
    Open();
    host.Step();
    auto& offer = *page.listLivesExchangeItem[0];
    // Taken from the offer, so the test holds at any rates. At the default 25 diamonds for 5
    // lives, the balances go from 100 and 20 to 75 and 25, then to 50 and 30.
    const int price = offer.price, hearts = offer.originalValue;
    // With a price of 0 the diamond checks below would pass even if nothing had been bought.
    ASSERT_GT(price, 0);
    offer.BuyEnergySupply();
    offer.BuyEnergySupply();
    EXPECT_EQ(profile().CurrentDiamond(), 100 - price);
    EXPECT_EQ(profile().CurrentLife(), 20 + hearts);
    EXPECT_TRUE(log.Contains(Vantu::Keyfall::ShopPage::SECOND_PRESS_LOG));
    // The second press is dropped only within its frame; once a new frame begins, the same offer
    // can be bought again.
    host.Step();
    offer.BuyEnergySupply();  // a second purchase of its own
    EXPECT_EQ(profile().CurrentDiamond(), 100 - 2 * price);
    EXPECT_EQ(profile().CurrentLife(), 20 + 2 * hearts);
}

// The second purchase has to report false and not just skip the payment. Charged twice, the
// balance would be 40.
TEST_F(ShopTest, ASongBoughtTwiceIsPaidOnce) {
    Ready(Record(20, 100, 1, "device"));
    EXPECT_TRUE(SongUnlockRules::BuySongWithDiamonds(Song(30)));
    EXPECT_FALSE(SongUnlockRules::BuySongWithDiamonds(Song(30)));
    EXPECT_EQ(profile().CurrentDiamond(), 70);
    EXPECT_EQ(*profile().ListBoughtSongs(), std::vector<std::string>{"song-priced"});
}

}  // namespace
