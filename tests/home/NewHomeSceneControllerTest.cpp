// The home page's song touches, the replay of the last-played song, the update check and the last-played
// choice, on a bare page: the references the controller reads and the hand-overs it makes, counted.
#include "meta/home/NewHomeSceneController.h"

#include <gtest/gtest.h>

#include "TemporaryPrefs.h"
#include "core/game/GameConsts.h"
#include "core/game/GameManager.h"
#include "economy/SongUnlockRules.h"
#include "economy/TimeHelper.h"
#include "meta/home/NewLastPlayItem.h"
#include "meta/landing/LandingSceneController.h"
#include "meta/shop/NewShopItemTab.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"
#include "support/ReadyPlayer.h"

namespace MuvraTest {
namespace {

using namespace Vantu::Keyfall;

// Puts a home page controller on a bare object tree and replaces its ways out (starting a game,
// showing a popup, offering the daily reward, asking the server's time) with callbacks that record
// or answer. HomePage builds that tree and the shared store and session; the derived fixtures
// change the lives, the clock or the parameters. Tests then call the controller's handlers
// directly, or step the host where its start-up or its listening matters. Results are read from
// the recorded calls, the landing tabs and the session's current level. The last group tests the
// choice of the last-played song as a plain function without a page.
SongDataModel Song(const std::string& id, int starsToUnlock = 0) {
    SongDataModel s;
    s.storeID = id;
    s.name = "Song " + id;
    s.starsToUnlock = starsToUnlock;
    s.pricePrimary = 30;
    return s;
}

class HomePage : public HeadlessTest {
protected:
    // The player has 100 diamonds and, unless a derived fixture says otherwise, 5 lives. Of the
    // three songs in the store, "locked" is the one that asks for stars.
    explicit HomePage(int lives = 5) : prefs(), player(100, lives) {
        auto store = std::make_shared<StoreDataModel>();
        store->listAllSongs = {Song("a"), Song("b"), Song("locked", 9)};
        GameManager::Instance().storeData = store;
        GameManager::Instance().sessionData = std::make_shared<SessionDataModel>();
        auto& root = world().CreateObject("Landing");
        landing = &root.AddComponent<LandingSceneController>();
        // The tests switch landing tabs, so an object stands in every slot of mainMenuTabs.
        for (int i = 0; i < LandingSceneController::TAB_COUNT; ++i)
            landing->mainMenuTabs[size_t(i)] = &root.AddChild("tab" + std::to_string(i));
        for (int i = 0; i < 2; ++i) {
            // Each shop tab gets a page of its own, so a test can tell which one was opened by
            // looking at which page is active. Index 0 is the one expected for hearts.
            auto& tab = root.AddChild("shopTab" + std::to_string(i)).AddComponent<NewShopItemTab>();
            tab._responsbileTab = &root.AddChild("shopPage" + std::to_string(i));
            landing->mainShopTabs.push_back(&tab);
        }
        auto& page = root.AddChild("tabHome");
        home = &page.AddComponent<NewHomeSceneController>();
        home->landingSceneController = landing;
        home->itemLastPlay = &page.AddChild("itemLastPlay").AddComponent<NewLastPlayItem>();
        // Stands in for the change to the game scene: a start is counted, and the page stays alive
        // for the next touch.
        home->navigation.openMainGame = [this] { ++gamesOpened; };
        home->navigation.showPopup = [this](const std::string& name) { popups.push_back(name); };
    }
    // The store, session and NavigatetoHearts are shared by the whole process. The flag is put
    // back because the tests that send the player to the hearts shop may leave it set for the next
    // one.
    ~HomePage() override {
        GameManager::Instance().storeData = nullptr;
        GameManager::Instance().sessionData = nullptr;
        GameConsts::NavigatetoHearts = false;
    }
    // Reads the session afresh at each call. It is null until a song has been started, which is
    // how the tests prove that nothing began.
    std::shared_ptr<LevelDataModel> currentLevel() {
        return GameManager::Instance().SessionData()->currentLevel;
    }

    TemporaryPrefs prefs;
    ReadyPlayer player;
    // Plain pointers to components that belong to the world's objects; the fixture does not delete
    // them.
    LandingSceneController* landing = nullptr;
    NewHomeSceneController* home = nullptr;
    int gamesOpened = 0;
    std::vector<std::string> popups;
};

// No frame is stepped between the two calls, so the second touch meets a page that has already
// handed over. Both the count and the stored song are checked, since a second touch could replace
// the level without opening another game.
TEST_F(HomePage, TwoSongTouchesInOneFrameStartOnlyTheFirst) {
    home->OnSongItemClicked(Song("a"));
    home->OnSongItemClicked(Song("b"));
    EXPECT_EQ(gamesOpened, 1);
    ASSERT_NE(currentLevel(), nullptr);
    EXPECT_EQ(currentLevel()->songData.storeID, "a");
}

// Switching the object off and on is what lifts the block left by the first start. Without it the
// page would stay deaf to touches after the player comes back from a game.
TEST_F(HomePage, ShowingThePageAgainLetsASongStart) {
    home->OnSongItemClicked(Song("a"));
    home->gameObject().SetActive(false);
    home->gameObject().SetActive(true);
    home->OnSongItemClicked(Song("b"));
    EXPECT_EQ(gamesOpened, 2);
    EXPECT_EQ(currentLevel()->songData.storeID, "b");
}

class HomePageWithoutLives : public HomePage {
protected:
    HomePageWithoutLives() : HomePage(0) {}
};

// Song "a" needs no stars, so the missing lives are the one thing that can stop it. Checking both
// shop pages shows that the hearts page was opened and the other one was not left open beside it.
TEST_F(HomePageWithoutLives, ASongTouchOpensTheHeartsShopAndStartsNothing) {
    home->OnSongItemClicked(Song("a"));
    EXPECT_EQ(gamesOpened, 0);
    EXPECT_EQ(currentLevel(), nullptr);
    EXPECT_EQ(landing->currentTab(), LandingSceneController::SHOP_TAB);
    EXPECT_TRUE(landing->mainShopTabs[0]->_responsbileTab->activeSelf());
    EXPECT_FALSE(landing->mainShopTabs[1]->_responsbileTab->activeSelf());
}

// A replay does not pass through OnSongItemClicked in this test, so the check for lives has to
// hold on this path as well.
TEST_F(HomePageWithoutLives, AReplayOpensTheHeartsShopToo) {
    home->itemLastPlay->Show(Song("a"));
    home->ReplayLastSong();
    EXPECT_EQ(gamesOpened, 0);
    EXPECT_EQ(landing->currentTab(), LandingSceneController::SHOP_TAB);
}

// The player has lives but not the 9 stars, so the lock decides here. The list is compared whole,
// which also rules out a second popup.
TEST_F(HomePage, ALockedLastPlayedSongOpensTheLockedPopupInsteadOfStarting) {
    home->itemLastPlay->Show(Song("locked", 9));
    home->ReplayLastSong();
    EXPECT_EQ(popups, std::vector<std::string>{"SongLockedPopup"});
    EXPECT_EQ(gamesOpened, 0);
    EXPECT_EQ(currentLevel(), nullptr);
}

// Same song and same 9 stars as in the test above; the one difference is its id in the bought
// list, which outweighs the missing stars.
TEST_F(HomePage, ALockedSongThePlayerBoughtIsReplayed) {
    ProfileHelper::Instance().ListBoughtSongs()->push_back("locked");
    home->itemLastPlay->Show(Song("locked", 9));
    home->ReplayLastSong();
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(gamesOpened, 1);
    EXPECT_EQ(currentLevel()->songData.storeID, "locked");
}

// Compares the pointers, not the contents: the replay must hand over the very level object of this
// session, with its BPM of 96, and not a new one made from the song.
TEST_F(HomePage, AReplayPlaysThisSessionsLevelItself) {
    auto last = std::make_shared<LevelDataModel>();
    last->songData = Song("b");
    last->BPM = 96;
    GameManager::Instance().SessionData()->lastLevel = last;
    home->itemLastPlay->Show(Song("b"));
    home->ReplayLastSong();
    EXPECT_EQ(currentLevel(), last);
}

TEST_F(HomePage, ASongBoughtWithTooFewDiamondsSendsThePlayerToTheDiamondsShop) {
    int asked = 0;
    NewHomeSceneController::OnBuySongWithDisk = [&] { ++asked; };
    host.Step();  // the page has started and listens while shown
    SongDataModel expensive = Song("locked", 9);
    // The price of 500 is above the 100 diamonds held, so the purchase must call OnBuySongWithDisk
    // and take nothing. The unchanged 100 at the end proves the second half.
    expensive.pricePrimary = 500;
    SongUnlockRules::BuySongWithDiamonds(expensive);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(player.diamonds(), 100);
}

// Position 1 puts the login tile at index 1, between the first and second song, and -1 for the
// other tile leaves it out. Once the login is stored, showing the page again is enough to drop the
// tile and keep the three songs.
TEST_F(HomePage, ALoginMadeElsewhereTakesTheLoginTileOut) {
    GameManager::Instance().configs = std::make_shared<GameConfigModel>();
    GameManager::Instance().configs->facebookLoginPosition = 1;
    GameManager::Instance().configs->songComingSoonPosition = -1;
    host.Step(2);
    ASSERT_TRUE(home->listBuilt());
    // Reads the entries at each call, so the same helper serves before and after the change.
    auto kinds = [this] {
        std::vector<HomeListEntry::Kind> out;
        for (auto& e : home->entries) out.push_back(e.kind);
        return out;
    };
    using K = HomeListEntry::Kind;
    EXPECT_EQ(kinds(), (std::vector<K>{K::Song, K::FbLogin, K::Song, K::Song}));
    // Written straight to the preferences, as a login on another screen would leave it, without
    // telling the page. The page has to notice when it is next shown.
    Platform::PlayerPrefs::SetInt(NewHomeSceneController::SOCIAL_LOGGED_IN, 1);
    home->gameObject().SetActive(false);
    home->gameObject().SetActive(true);
    GameManager::Instance().configs = nullptr;
    EXPECT_EQ(kinds(), (std::vector<K>{K::Song, K::Song, K::Song}));
}

// Sets the device's clock 86400 seconds, one day, behind the server's time. The two give different
// dates, so the date in an offer tells which clock was used.
class HomePageDailyReward : public HomePage {
protected:
    HomePageDailyReward() {
        home->navigation.showDailyReward = [this](const std::string& offer) { offers.push_back(offer); };
        // The device's clock is a day behind the backend's.
        Vantu::Utils::TimeHelper::SetClock([] { return kServer - 86400; });
    }
    // The clock is shared state and would otherwise go on answering for later tests.
    ~HomePageDailyReward() override { Vantu::Utils::TimeHelper::SetClock(nullptr); }
    // Must be called before the first host.Step, since the page asks for the time as it starts.
    // Exactly one of the two callbacks is run, at once and inside the request, so no further
    // frames are needed for the answer.
    void AnswerServerTime(bool ok) {
        home->navigation.serverTime = [ok](std::function<void(double)> done,
                                           std::function<void(const std::string&)> fail) {
            if (ok)
                done(kServer);
            else
                fail("backend unreachable");
        };
    }
    // Goes through the same conversion to local time as TimeHelper offers, so the expected text
    // holds in whatever time zone the tests run.
    static std::string DateOf(double unixSeconds) {
        return Vantu::Utils::TimeHelper::ToLocalDateText(
            Vantu::Utils::TimeHelper::UnixTimeStampToDateTime(unixSeconds));
    }
    static constexpr double kServer = 1'800'000'000;
    std::vector<std::string> offers;
};

// Without the stored key the page makes no offer even though the server answers. It writes the key
// instead, and that is what makes the next start a later one.
TEST_F(HomePageDailyReward, TheFirstStartOnlyRemembersThatItHappened) {
    AnswerServerTime(true);
    host.Step();
    EXPECT_TRUE(offers.empty());
    EXPECT_TRUE(Platform::PlayerPrefs::HasKey(NewHomeSceneController::DAILY_REWARD_STATE));
}

TEST_F(HomePageDailyReward, LaterStartsOfferTheDayByTheBackendsClock) {
    // Stands for an earlier start: with the key present the page goes on to ask for the time and
    // make its offer.
    Platform::PlayerPrefs::SetInt(NewHomeSceneController::DAILY_REWARD_STATE, 1);
    AnswerServerTime(true);
    host.Step();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0], DateOf(kServer) + "_0");
}

TEST_F(HomePageDailyReward, FallBackToTheDevicesClockWhenTheBackendFails) {
    Platform::PlayerPrefs::SetInt(NewHomeSceneController::DAILY_REWARD_STATE, 1);
    AnswerServerTime(false);
    host.Step();
    ASSERT_EQ(offers.size(), 1u);
    // The expected date is one day before the server's, which proves that the device's clock
    // stepped in. The failure must also reach the log and not be swallowed.
    EXPECT_EQ(offers[0], DateOf(kServer - 86400) + "_0");
    EXPECT_TRUE(log.Contains("backend unreachable"));
}

struct UpdateCase {
    const char* name;
    const char* installed;
    const char* published;
    bool asked;
};
class HomePageUpdate : public HomePage, public testing::WithParamInterface<UpdateCase> {};

// Versions are compared part by part as numbers. From "1.9" to "1.10" the second part grows from 9
// to 10, so an update is asked for, though as text "1.10" sorts before "1.9".
TEST_P(HomePageUpdate, AsksForAnUpdateOnlyWhenThePublishedVersionIsNewer) {
    auto versions = std::make_shared<GameVersionModel>();
    versions->androidgameversion = GetParam().published;
    GameManager::Instance().versionsData = versions;
    home->applicationVersion = GetParam().installed;
    home->CheckForceUpdate();
    GameManager::Instance().versionsData = nullptr;
    // The test for an empty list comes first because front() on an empty vector is undefined, and
    // the cases that ask for nothing may leave it empty.
    EXPECT_EQ(!popups.empty() && popups.front() == "ForceUpdate", GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(Cases, HomePageUpdate,
                         testing::Values(UpdateCase{"the same version", "1.4.2", "1.4.2", false},
                                         UpdateCase{"a newer minor version", "1.9", "1.10", true},
                                         UpdateCase{"an installed version above the published", "1.10", "1.9",
                                                    false}),
                         NameField{});

// A null `profileSong` means that the profile names no song, while "removed" names one that the
// store does not have. Both end at the store's first song, by different routes.
struct LastPlayedCase {
    const char* name;
    bool sessionLevel;
    const char* lastPlaySongID;
    const char* profileSong;
    const char* shown;
};
class LastPlayedChoice : public testing::TestWithParam<LastPlayedCase> {};

// The order is the session's level, then the id in the game record, then the profile's song, then
// the first of the store. The sources present in a case name different songs, so the result shows
// which one was taken.
TEST_P(LastPlayedChoice, FallsBackInOrder) {
    StoreDataModel store;
    store.listAllSongs = {Song("first"), Song("second"), Song("third")};
    SessionDataModel session;
    if (GetParam().sessionLevel) {
        session.lastLevel = std::make_shared<LevelDataModel>();
        session.lastLevel->songData = Song("session");
    }
    // A std::string may not be built from a null pointer, so an empty id is used then. That song
    // is not passed on: the function receives null in its place.
    SongDataModel profile = Song(GetParam().profileSong ? GetParam().profileSong : "");
    auto song = NewHomeSceneController::ChooseLastPlayed(&session, store, GetParam().lastPlaySongID,
                                                         GetParam().profileSong ? &profile : nullptr);
    ASSERT_TRUE(song.has_value());
    EXPECT_EQ(song->storeID, GetParam().shown);
}

// In the second case the record's id is "song_third_v2", which equals no store id but contains
// "third", and that is enough for a match.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastPlayedChoice,
    testing::Values(
        LastPlayedCase{"this session's song first", true, "third", "second", "session"},
        LastPlayedCase{"the game record's id by containment", false, "song_third_v2", "second", "third"},
        LastPlayedCase{"the profile's song when the record names none", false, "", "second", "second"},
        LastPlayedCase{"the first song when the profile's is gone", false, "", "removed", "first"},
        LastPlayedCase{"the first song when nothing was played", false, "", nullptr, "first"}),
    NameField{});

}  // namespace
}  // namespace MuvraTest
