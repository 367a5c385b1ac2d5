// The results screen turning a run's tallies into the player's rewards and records, and its buttons.
#include <gtest/gtest.h>

#include "ResultsFixture.h"
#include "ads/AdsFixture.h"
#include "core/profile/ProfileHelper.h"
#include "economy/NewlyUnlockedSongModel.h"
#include "gameplay/display/GiftBoxController.h"
#include "meta/results/ResultSongInfo.h"
#include "meta/results/ResultUiMacro.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/NavigationScenes.h"
#include "scenes/ScreenCatalogue.h"
#include "support/CaseName.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::GameConsts;
using Vantu::Keyfall::NewResultSceneController;

// One row of the rounding table: diamonds is what score divided by factor must come to as a whole
// number.
struct DiamondCase {
    const char* name;
    int score;
    int factor;
    int diamonds;
};

class DiamondsForScore : public testing::TestWithParam<DiamondCase> {};

// A tie goes to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0, while 1.49 is
// simply nearer to 1. A factor of zero gives no diamonds instead of a division by zero.
TEST_P(DiamondsForScore, RoundsToTheNearestWithTiesToEven) {
    const DiamondCase& c = GetParam();
    EXPECT_EQ(NewResultSceneController::DiamondsForScore(c.score, c.factor), c.diamonds);
}

INSTANTIATE_TEST_SUITE_P(Results, DiamondsForScore,
                         testing::Values(DiamondCase{"TwoAndAHalfToTwo", 250, 100, 2},
                                         DiamondCase{"ThreeAndAHalfToFour", 350, 100, 4},
                                         DiamondCase{"HalfToNothing", 50, 100, 0},
                                         DiamondCase{"JustUnderHalf", 149, 100, 1},
                                         DiamondCase{"NoScore", 0, 100, 0},
                                         DiamondCase{"NoFactor", 500, 0, 0}),
                         NameField{});

// The first three star steps count as stars and those beyond them as crowns, so five steps give 3
// and 2. Once there is a crown, the song's panel shows crowns in place of stars.
TEST_F(ResultsTest, FiveStarStepsAreThreeStarsAndTwoCrownsAndTheSongShowsTheCrowns) {
    Player(5, 10);
    Run(250, 5);
    auto& results = OpenResults();
    EXPECT_EQ(results.star, 3);
    EXPECT_EQ(results.crown, 2);
    ASSERT_NE(results.songInfo, nullptr);
    EXPECT_TRUE(results.songInfo->showsCrowns());
    EXPECT_EQ(results.songInfo->shownCount(), 2);
    // Crowns light from index 0, so with two won, index 1 is the last one on and index 2 stays
    // off.
    EXPECT_TRUE(results.songInfo->crownsOn[1]->activeInHierarchy());
    EXPECT_FALSE(results.songInfo->crownsOn[2]->activeInHierarchy());
    EXPECT_FALSE(results.songInfo->stars[0]->activeInHierarchy());

    // A first result of the song: every value is its best, and the totals follow.
    EXPECT_EQ(Best().highestScore, 250);
    EXPECT_EQ(Best().highestStar, 3);
    EXPECT_EQ(Best().highestCrown, 2);
    EXPECT_EQ(results.lbStar->text, "3");
    EXPECT_EQ(results.lbCrown->text, "2");
    EXPECT_EQ(achievements->Total("turn3Stars"), 1);
    EXPECT_EQ(achievements->Total("song3Stars"), 1);
    EXPECT_EQ(achievements->Total("turn6Stars"), 0);
    EXPECT_EQ(achievements->Total("songFinish"), 1);

    // 250 points at 100 a diamond: 2.5, which goes to the even 2.
    EXPECT_EQ(results.diamondWon, 2);
    // The player came with 10 diamonds and the 2 won are already credited when the screen has
    // opened. The two labels differ: one shows the winnings, the other the new balance.
    EXPECT_EQ(profile().CurrentDiamond(), 12);
    EXPECT_EQ(results.lbDiamondWon->text, "x 2");
    EXPECT_EQ(results.lbDiamond->text, "12");
    EXPECT_TRUE(results.diamondWonHolder->activeInHierarchy());
    EXPECT_EQ(profile().LastPlayedSong()->storeID, SONG);
    EXPECT_EQ(Vantu::Keyfall::GameManager::Instance().gameData->lastPlaySongID, SONG);
}

// The old best is 100 and the run scores 350, so this is a new best, but the mark and the
// high-score label stay hidden while the number is still climbing. The reward does not depend on
// the animation: 350 at 100 a diamond is 3.5, which goes to the even 4.
TEST_F(ResultsTest, TheScoreCountsUpAndANewBestIsMarkedAfterTwoSeconds) {
    Player(5, 0, {MakeScore(SONG, 100, 1)});
    Run(350, 2);
    auto& results = OpenResults();
    EXPECT_EQ(results.lbScore->text, "0");
    host.StepSeconds(0.9);  // half-way through the count
    EXPECT_GT(results.shownScore(), 0);
    EXPECT_LT(results.shownScore(), 350);
    EXPECT_FALSE(results.imgNewBest->activeInHierarchy());
    EXPECT_FALSE(results.highScoreBg->activeInHierarchy());
    EXPECT_EQ(results.lbHighScore->text, "");
    host.StepSeconds(1.2);
    EXPECT_EQ(results.lbScore->text, "350");
    EXPECT_TRUE(results.imgNewBest->activeInHierarchy());
    EXPECT_EQ(results.diamondWon, 4);
    EXPECT_EQ(Best().highestStar, 2);
}

// Being the first entry is not enough to be marked as a new best; the score must also be above
// zero. The balance stays at 7 and the holder of the winnings is hidden.
TEST_F(ResultsTest, AScoreOfZeroWinsNothingAndIsNoMarkedBestEvenAsTheFirstEntry) {
    Player(5, 7);
    Run(0, 0);
    auto& results = OpenResults(3);
    EXPECT_EQ(results.diamondWon, 0);
    EXPECT_EQ(profile().CurrentDiamond(), 7);
    EXPECT_FALSE(results.diamondWonHolder->activeInHierarchy());
    EXPECT_FALSE(results.imgNewBest->activeInHierarchy());
    ASSERT_EQ(profile().ListHighScore()->size(), 1u);  // the entry is made all the same
    EXPECT_EQ(results.lbScore->text, "0");
}

// The stored best belongs to the run with the highest score, and its stars do not improve on their
// own. Here 500 stays below 900, so the record keeps its one star although the run earned three.
// Diamonds are paid for the run's own score all the same: 500 at 100 each is 5.
TEST_F(ResultsTest, ALowerScoreWithMoreStarsChangesNeitherTheBestStarsNorTheTotals) {
    Player(5, 0, {MakeScore(SONG, 900, 1)});
    Run(500, 3);
    auto& results = OpenResults(3);
    EXPECT_EQ(Best().highestScore, 900);
    EXPECT_EQ(Best().highestStar, 1);
    EXPECT_EQ(scores().TotalStars(), 1);
    // This label shows the player's total of best stars, not the three of this run.
    EXPECT_EQ(results.lbStar->text, "1");
    EXPECT_EQ(results.lbHighScore->text, "900");
    EXPECT_TRUE(results.highScoreBg->activeInHierarchy());
    EXPECT_FALSE(results.imgNewBest->activeInHierarchy());
    EXPECT_EQ(achievements->Total("song3Stars"), 0);
    // The run itself still had three stars.
    EXPECT_EQ(achievements->Total("turn3Stars"), 1);
    EXPECT_EQ(results.diamondWon, 5);
}

// For a song played on trial, the score goes into the normal best, but the stars and crowns go
// into a separate locked-song entry and add nothing to the totals. Four steps make three stars and
// one crown there, and zero of both in the normal best.
TEST_F(ResultsTest, ATrialThatBeatsTheBestKeepsItsStarsApartCreditsNoneAndReplayGoesToLanding) {
    Player(5, 0);
    GameConsts::isPlayingLockedSong = true;
    Run(400, 4);
    auto& results = OpenResults(3);
    auto* locked = profile().LockedSongList();
    ASSERT_EQ(locked->size(), 1u);
    EXPECT_EQ((*locked)[0].itemName, SONG);
    EXPECT_EQ((*locked)[0].highestStar, 3);
    EXPECT_EQ((*locked)[0].highestCrown, 1);
    EXPECT_EQ(Best().highestScore, 400);
    EXPECT_EQ(Best().highestStar, 0);
    EXPECT_EQ(Best().highestCrown, 0);
    EXPECT_EQ(scores().TotalStars(), 0);
    EXPECT_EQ(scores().TotalCrowns(), 0);
    // The result clears the global trial flag and keeps the fact in its own NavigatetoLockedSong,
    // which Replay can still go by after the flag is gone.
    EXPECT_FALSE(GameConsts::isPlayingLockedSong);
    EXPECT_TRUE(results.NavigatetoLockedSong);
    EXPECT_TRUE(results.greyedStar->activeInHierarchy());
    EXPECT_TRUE(results.greyedCrown->activeInHierarchy());
    auto* trials = profile().SongsPlayedUsingAds();
    ASSERT_EQ(trials->size(), 1u);
    EXPECT_EQ((*trials)[0].count, 1);

    results.Replay();
    host.StepSeconds(0.5);
    EXPECT_EQ(Top(), "Landing");
    // The landing screen is opened exactly once and without data, and it is not told to go to the
    // hearts shop, since a lack of lives is not the reason for coming here.
    EXPECT_TRUE(RecordingScreen::openedWith.size() == 1 && RecordingScreen::openedWith[0] == "(none)");
    EXPECT_FALSE(GameConsts::NavigatetoHearts);
}

// With 300 against a best of 900 no locked-song entry is made, so the three stars are kept
// nowhere. The trial itself is counted whether or not it beat the best.
TEST_F(ResultsTest, ATrialBelowTheBestRecordsNoStarsButCountsTheTrial) {
    Player(5, 0, {MakeScore(SONG, 900, 0)});
    GameConsts::isPlayingLockedSong = true;
    Run(300, 3);
    OpenResults();
    EXPECT_TRUE(profile().LockedSongList()->empty());
    ASSERT_EQ(profile().SongsPlayedUsingAds()->size(), 1u);
    EXPECT_EQ(Best().highestStar, 0);
}

TEST_F(ResultsTest, TwoReplayPressesStartTheGameOnce) {
    Player(3, 0);
    Run(100, 1);
    auto& results = OpenResults();
    auto* replay = world().Find("btnReplay");
    ASSERT_NE(replay, nullptr);
    // Both presses arrive before the host steps, so the first must already block the second. Only
    // one life is taken, 3 to 2, and the game is opened once with "replay".
    replay->GetComponent<Platform::Button>()->OnClick();
    replay->GetComponent<Platform::Button>()->OnClick();
    EXPECT_EQ(results.lbLife->text, "2");
    host.StepSeconds(1);
    EXPECT_EQ(Top(), "MainGame");
    EXPECT_EQ(RecordingScreen::openedWith, std::vector<std::string>{"replay"});
    EXPECT_FALSE(GameConsts::NavigatetoHearts);
}

// With no life left, Replay opens the landing screen in place of the game and sets a global flag
// for the hearts shop; the screen itself gets no data.
TEST_F(ResultsTest, ReplayWithoutALifeSendsTheLandingScreenToItsHeartsShop) {
    Player(0, 0);
    Run(100, 1);
    auto& results = OpenResults();
    results.Replay();
    host.StepSeconds(1);
    EXPECT_EQ(Top(), "Landing");
    EXPECT_TRUE(GameConsts::NavigatetoHearts);
    EXPECT_EQ(RecordingScreen::openedWith, std::vector<std::string>{"(none)"});
}

// The unlocked-songs popup's place: it keeps the songs it is handed.
struct UnlockedPopup : Platform::SceneController {
    // Static because the popup is created by a factory and the test holds no pointer to it. The
    // list therefore lasts from one test to the next and has to be cleared before use.
    static inline std::vector<std::string> songs;
    void OnSet(const Platform::SceneData& data) override {
        // The pointer form of any_cast gives null for data of another type, so such data is
        // ignored instead of throwing.
        if (auto* model = std::any_cast<Vantu::Keyfall::NewlyUnlockedSongModel>(&data))
            for (auto& s : model->newlyUnlockedSongs) songs.push_back(s.storeID);
    }
};

TEST_F(ResultsTest, StarsThatReachAPriceAnnounceTheNewlyUnlockedSongs) {
    UnlockedPopup::songs.clear();
    // The results screen opens its popup by name, so this entry puts the recording popup where the
    // real one would be. The factory must build it under the parent it is given and return the
    // root object.
    popups->allPopUps.push_back(
        {"SongUnlockedPopup", [](Platform::RectTransform& parent) -> Platform::GameObject& {
             auto& root = parent.Child("SongUnlockedPopup");
             root.gameObject().AddComponent<UnlockedPopup>();
             return root.gameObject();
         }});
    // Two stars from another song, three from this run: song_b (3) opens, song_c (5) too.
    Player(5, 0, {MakeScore("song_x", 10, 2)});
    // The total grows from 2 to 5. Both prices, 3 and 5, lie above the old total and within the
    // new one, so a price that is met exactly counts as reached.
    Run(300, 3);
    auto& results = OpenResults(1);
    EXPECT_TRUE(results.hasNewSongsUnlocked);
    EXPECT_TRUE(Vantu::Keyfall::GameManager::Instance().sessionData->needAttentionSongList);
    EXPECT_TRUE(UnlockedPopup::songs.empty());  // the popup waits for the count to end
    host.StepSeconds(2);
    EXPECT_EQ(UnlockedPopup::songs, (std::vector<std::string>{"song_b", "song_c"}));
    // This total grows by the number of songs unlocked, two here, and not by the one run that was
    // played.
    EXPECT_EQ(achievements->Total("numSongPlayed"), 2);
}

// What counts is growth in the total of stars, not in the score: the best goes from 10 to 300, but
// the stars stay at 3, so no price can be newly reached.
TEST_F(ResultsTest, NoGrowthInStarsAnnouncesNothing) {
    Player(5, 0, {MakeScore(SONG, 10, 3)});
    Run(300, 3);  // a new best score, but the stars were already there
    auto& results = OpenResults(4);
    EXPECT_FALSE(results.hasNewSongsUnlocked);
    EXPECT_TRUE(popups->popUpStack.empty());
    EXPECT_EQ(achievements->Total("numSongPlayed"), 0);
}

// The third argument of Run is the number of gifts collected. The box stays hidden until the
// button is pressed, and the press swaps the two, so the same gifts cannot be offered twice from
// this button.
TEST_F(ResultsTest, GiftsCollectedOfferTheGiftBox) {
    Player(5, 0);
    Run(100, 1, 2);
    auto& results = OpenResults();
    ASSERT_TRUE(results.giftButon->gameObject().activeInHierarchy());
    EXPECT_EQ(results.lbgiftBox->text, "x 2");
    EXPECT_FALSE(results.giftBox->gameObject().activeInHierarchy());
    results.giftButon->OnClick();
    EXPECT_FALSE(results.giftButon->gameObject().activeInHierarchy());
    EXPECT_TRUE(results.giftBox->gameObject().activeInHierarchy());
}

TEST_F(ResultsTest, NoGiftNoGiftButton) {
    Player(5, 0);
    Run(100, 1);
    auto& results = OpenResults();
    EXPECT_FALSE(results.giftButon->gameObject().activeInHierarchy());
}

TEST_F(ResultsTest, TheLayoutSwitchCentresReplayBesideTheHomeIconAndTheShareButton) {
    Player(5, 0);
    Run(100, 1);
    OpenResults();
    auto* macro = world().FindObjectOfType<Vantu::Keyfall::ResultUiMacro>();
    ASSERT_NE(macro, nullptr);
    EXPECT_TRUE(macro->homeIconButton->activeInHierarchy());
    // activeSelf shows that the text button itself is switched off, where activeInHierarchy would
    // also be false under a hidden parent.
    EXPECT_FALSE(macro->homeTextButton->activeSelf());
    EXPECT_TRUE(macro->shareButton->activeInHierarchy());
    EXPECT_EQ(macro->replayButton->anchoredPosition.x, 0);
}

// Both flags are static and outlive the screen. Opening it ends automatic play, and
// IsResultScreenOpen must fall back to false once the landing screen has taken its place.
TEST_F(ResultsTest, TheScreenSaysWhileItIsOpenAndEndsAutomaticPlay) {
    Player(5, 0);
    Run(100, 1);
    GameConsts::isPlayAuto = true;
    auto& results = OpenResults();
    EXPECT_TRUE(NewResultSceneController::IsResultScreenOpen);
    EXPECT_FALSE(GameConsts::isPlayAuto);
    results.Home();
    host.StepSeconds(0.5);
    EXPECT_EQ(Top(), "Landing");
    EXPECT_FALSE(NewResultSceneController::IsResultScreenOpen);
}

TEST_F(ResultsTest, TheBackKeyAsksWhetherToLeaveTheGame) {
    Vantu::Keyfall::ScreenCatalogue::Install(nullptr, popups, {"QuitGamePopUp"});
    Player(5, 0);
    Run(100, 1);
    OpenResults();
    stack->Top()->OnKeyBack();
    host.Step();
    // The key opens the question as a popup over the results, which remain the top screen, so
    // nothing has been left yet.
    ASSERT_EQ(popups->popUpStack.size(), 1u);
    EXPECT_EQ(popups->popUpStack[0]->name(), "QuitGamePopUp");
    EXPECT_EQ(Top(), "NewResultUI");
}

// Without a level there is no song ID to file a best under, so no entry is made and the log says
// why. The reward needs only the score: 300 at 100 a diamond is 3.
TEST_F(ResultsTest, AResultWithoutASongKeepsNoBestForANamelessSong) {
    Player(5, 0);
    Vantu::Keyfall::GameManager::Instance().sessionData->currentLevel.reset();
    Run(300, 3);
    auto& results = OpenResults(1);
    EXPECT_TRUE(profile().ListHighScore()->empty());
    EXPECT_EQ(results.diamondWon, 3);
    EXPECT_TRUE(log.Contains("without a song"));
}

TEST_F(ResultsTest, ASceneWithoutADiamondFactorFallsBackToTheDefaultAndSaysSo) {
    Player(5, 0);
    Run(350, 1);
    auto& object = world().CreateObject("bareResults");
    // The object is inactive while the component is added, so the factor can be set to zero before
    // the controller starts. SetActive(true) then runs it, and the results can be checked without
    // a step of the host.
    object.SetActive(false);
    auto& results = object.AddComponent<NewResultSceneController>();
    results.diamondWinnigfactor = 0;
    object.SetActive(true);
    // The default factor gives the same as 100 would: 3.5, rounded to the even 4.
    EXPECT_EQ(results.diamondWon, 4);
    EXPECT_EQ(profile().CurrentDiamond(), 4);
    EXPECT_TRUE(log.Contains("no diamond factor"));
}

using ResultsWithAds = WithAds<ResultsTest>;

// The first and third results show an advertisement and the second and fourth do not, so the
// running count reads 1, 1, 2, 2. The static counter counts results, not advertisements, and ends
// at 4.
TEST_F(ResultsWithAds, EverySecondResultShowsAFullScreenAdvertisementStartingWithTheFirst) {
    Player(20, 0);
    std::vector<int> shownAfter;
    for (int result = 1; result <= 4; ++result) {
        Run(100 * result, 1);
        OpenResults();
        PlayToTheEnd();
        shownAfter.push_back(ads->shownCount());
        // Leaving for the landing screen closes this result, so the next round opens a new one.
        // The static counter carries the count across them.
        Vantu::Keyfall::SceneManager::Instance().OpenScene(Scenes::Landing);
        host.StepSeconds(0.2);
    }
    EXPECT_EQ(shownAfter, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(NewResultSceneController::interstitialadCounter, 4);
}

// An interval of zero cannot say which results get an advertisement, so the controller writes 2
// into the field itself and logs it. This is the first result, so its advertisement still appears.
// As above, the object stays inactive until the field is set.
TEST_F(ResultsWithAds, ResultsPerAdvertisementOfZeroFallBackToEverySecond) {
    Player(20, 0);
    Run(100, 1);
    auto& object = world().CreateObject("bareResults");
    object.SetActive(false);
    auto& results = object.AddComponent<NewResultSceneController>();
    results.gamePlaysreqdforInterstitialAD = 0;
    object.SetActive(true);
    PlayToTheEnd();
    EXPECT_EQ(ads->shownCount(), 1);
    EXPECT_EQ(results.gamePlaysreqdforInterstitialAD, 2);
    EXPECT_TRUE(log.Contains("Results per full-screen advertisement must be above 0"));
}

}  // namespace
}  // namespace MuvraTest
