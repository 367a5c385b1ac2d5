/*
 * Settles a finished run and shows its outcome. Opening the screen reads the run's counters,
 * credits diamonds, updates the best results and achievements in the player's record, and then
 * fills the labels. Routines started on the way count the score up, reveal the new-best mark and
 * announce newly unlocked songs. The buttons lead on to the game or the landing screen and set
 * isNavigatingAway, which keeps the unlocked-songs routine from starting its popup. The order
 * inside DisplaySongResult matters, because later steps use values that earlier ones change.
 */
#include "meta/results/NewResultSceneController.h"

#include "core/localization/LocalizedText.h"

#include "core/localization/LocalizationManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "content/audio/AudioManager.h"
#include "core/game/GameConsts.h"
#include "core/game/GameManager.h"
#include "core/profile/ProfileHelper.h"
#include "economy/HighScoreManager.h"
#include "economy/LivesManager.h"
#include "economy/LockedSongManager.h"
#include "economy/TimeHelper.h"
#include "events/MessageBus.h"
#include "gameplay/display/GiftBoxController.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/replay/ReplayFile.h"
#include "meta/achievements/AchievementHelper.h"
#include "meta/ads/IronSourceMediationHelper.h"
#include "meta/game/WatchRequest.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/SceneManager.h"
#include "meta/results/ResultSongInfo.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

using Platform::Log;
using Scenes = ProjectConstants::Scenes;

namespace {
std::string Times(int32_t n) {
    return "x " + std::to_string(n);
}
}  // namespace

// With 100 points per diamond, 40 points give 0, 250 give 2 (2.5 goes to the even number) and 350
// give 4. A score or factor of zero or less gives 0, which also avoids dividing by zero.
int32_t NewResultSceneController::DiamondsForScore(int32_t score, int32_t factor) {
    if (score <= 0 || factor <= 0) return 0;
    // A 32-bit float division, then to the nearest whole number with ties to the even one.
    return static_cast<int32_t>(std::nearbyint(static_cast<float>(score) / static_cast<float>(factor)));
}

// Both the payout and the hint text take the factor from here, so the player is told the same rate
// that was used.
int32_t NewResultSceneController::DiamondWinningFactor() const {
    return diamondWinnigfactor > 0 ? diamondWinnigfactor : DEFAULT_DIAMOND_WINNING_FACTOR;
}

// The pointer refers to the session's own level and is not a copy. It is null when there is no
// session or no level.
const SongDataModel* NewResultSceneController::PlayedSong() const {
    auto* session = GameManager::Instance().SessionData();
    if (!session || !session->currentLevel) return nullptr;
    return &session->currentLevel->songData;
}

void NewResultSceneController::OnEnable() {
    // The flags are reset before DisplaySongResult, because the routines it starts read them.
    isNavigatingAway = false;
    hasNewSongsUnlocked = false;
    replayClickOnce = false;
    shownScore_ = 0;
    if (lbScore) lbScore->SetText("0");
    GameConsts::isPlayAuto = false;

    DisplaySongResult();
    if (watchButton) {
        auto* session = GameManager::Instance().SessionData();
        watchButton->SetActive(session && !session->lastRunReplay.empty());
    }
    AchievementHelper::Log("songFinish", 1);
    // The totals are read after the run is settled, so they include the diamonds and stars just
    // won.
    ShowTotals();

    auto& bus = Utils::MessageBus::Instance();
    // Removing the handler first keeps it registered once even if the screen is enabled twice
    // without being disabled between.
    bus.Unsubscribe(Utils::MessageBusType::PlaySongAction, this, &NewResultSceneController::OnPlaySongAction);
    bus.Subscribe(Utils::MessageBusType::PlaySongAction, this, &NewResultSceneController::OnPlaySongAction);
    subscribed_ = true;
    Utils::AudioManager::Instance().PlaySfx(RESULT_SOUND);
    IsResultScreenOpen = true;
}

void NewResultSceneController::OnDisable() {
    IsResultScreenOpen = false;
    if (subscribed_) {
        Utils::MessageBus::Instance().Unsubscribe(Utils::MessageBusType::PlaySongAction, this,
                                                  &NewResultSceneController::OnPlaySongAction);
        subscribed_ = false;
    }
}

// The screen listens while it is open, as every screen the game can be started from does; a song
// started from here needs nothing of it.
void NewResultSceneController::OnPlaySongAction(const Utils::Message&) {}

// Labels that were not assigned are skipped, so a layout may leave any of them out.
void NewResultSceneController::ShowTotals() {
    auto& scores = HighScoreManager::Instance();
    auto& profile = ProfileHelper::Instance();
    if (lbStar) lbStar->SetText(std::to_string(scores.TotalStars()));
    if (lbCrown) lbCrown->SetText(std::to_string(scores.TotalCrowns()));
    if (lbLife) lbLife->SetText(std::to_string(profile.CurrentLife()));
    if (lbDiamond) lbDiamond->SetText(std::to_string(profile.CurrentDiamond()));
}

void NewResultSceneController::DisplaySongResult() {
    if (imgNewBest) imgNewBest->SetActive(false);
    if (highScoreBg) highScoreBg->SetActive(true);

    const int32_t starSteps = Counter::GetQuantity(Counter::KeyStar);
    score = Counter::GetQuantity(Counter::KeyScore);
    // One counter holds both awards: 2 steps give 2 stars and no crown, 5 give 3 stars and 2
    // crowns, 6 give 3 stars and 3 crowns.
    star = std::clamp(starSteps, 0, 3);
    crown = std::max(starSteps - 3, 0);
    const SongDataModel* song = PlayedSong();
    if (!song) Log::Warning("The results screen opened without a song being played");
    const std::string storeID = song ? song->storeID : std::string();
    const std::string songName = song ? song->name : std::string();
    auto& profile = ProfileHelper::Instance();
    // The run's diamonds, its best results and the last song played reach the file in one save.
    std::optional<ProfileHelper::RecordChange> oneSave;
    // Opens the grouped change that the reset further down ends; record updates meant for the
    // single save belong between the two.
    oneSave.emplace();
    if (songInfo) songInfo->SetTitle(songName);
    if (song) profile.SetLastPlayedSong(*song);

    StartCoroutine(C_CountScore(score));

    diamondWon = 0;
    if (score > 0) {
        if (diamondWinnigfactor <= 0)
            Log::Warning("The results screen has no diamond factor (" + std::to_string(diamondWinnigfactor) +
                         "): " + std::to_string(DEFAULT_DIAMOND_WINNING_FACTOR) + " points per diamond");
        diamondWon = DiamondsForScore(score, DiamondWinningFactor());
        if (lbDiamondWon) lbDiamondWon->SetText(Times(diamondWon));
        profile.AddDiamonds(diamondWon);
        auto& analytics = Utils::AnalyticsHelper::Instance();
        analytics.LogDiamondIn(Utils::SourceType::RewardGameOver, diamondWon, "reward_game_over");
        analytics.LogItemAcquired(Utils::EconomyType::Diamond, diamondWon);
    }
    // A low score can round to no diamonds, so the holder follows the amount won and not the
    // score.
    if (diamondWonHolder) diamondWonHolder->SetActive(diamondWon > 0);

    // Crowns take the place of stars when there are any. This comes before the trial branch sets
    // both to zero, so a trial still shows what was achieved.
    if (songInfo) {
        if (crown > 0)
            songInfo->ShowCrowns(crown);
        else
            songInfo->ShowStars(star);
    }
    GameManager::Instance().StoreLastPlayLevel();

    auto& scores = HighScoreManager::Instance();
    // Without a song there is nothing to keep a best for (an entry without a name would stay in the
    // record for good).
    const bool newBest = song && scores.UpdateHighScore(storeID, score, ScoreType::Score);
    if (newBest) {
        // A trial keeps its stars and crowns apart from the real results: nothing is credited.
        if (GameConsts::isPlayingLockedSong) {
            LockedSongManager::RecordTrialResult(storeID, star, crown);
            // With both at zero, the star and crown bests and the achievement checks further down
            // are passed over for this trial.
            star = 0;
            crown = 0;
        }
        // The routine notes the star total at its start and compares it a frame later, so it is
        // started before the star best below is written.
        StartCoroutine(C_ShowUnlockedSongs(UNLOCKED_SONGS_DELAY));
        // The achievement needs both a full three crowns and an improvement on the song's stored
        // crowns. The stars below follow the same rule.
        if (crown > 0 && scores.UpdateHighScore(storeID, crown, ScoreType::Crown) && crown == 3)
            AchievementHelper::Log("song6Stars", 1);
        if (star > 0 && scores.UpdateHighScore(storeID, star, ScoreType::Star) && star == 3)
            AchievementHelper::Log("song3Stars", 1);
    }
    // Read after the update, so a new best is already included in the reported value.
    const int32_t best = scores.GetHighScore(storeID, ScoreType::Score);
    Utils::AnalyticsHelper::Instance().LogSongFinished(songName, score, star, crown,
                                                       Counter::GetQuantity(Counter::KeySmallTile),
                                                       Counter::GetQuantity(Counter::KeyBigTile), best);

    // The flag is copied because it is cleared just below, while the copy still decides the grey
    // marks, the trial count and where Replay leads.
    const bool trial = GameConsts::isPlayingLockedSong;
    if (greyedStar) greyedStar->SetActive(trial);
    if (greyedCrown) greyedCrown->SetActive(trial);
    // Cleared only after the best-result branch has used it, so that the next song does not start
    // out as a trial.
    GameConsts::isPlayingLockedSong = false;
    NavigatetoLockedSong = trial;
    if (trial && song) LockedSongManager::CountTrial(storeID, Utils::TimeHelper::UtcNow());

    profile.PushUserData(true);
    // Ends the grouped change before the data-changed message goes out and an advertisement is
    // requested.
    oneSave.reset();

    // A new best blanks the old high score and its background; the new-best mark follows after a
    // delay, and only for a score above zero.
    if (newBest) {
        if (lbHighScore) lbHighScore->SetText("");
        if (highScoreBg) highScoreBg->SetActive(false);
        if (score > 0) StartCoroutine(C_ShowNewBest());
    } else if (lbHighScore) {
        lbHighScore->SetText(std::to_string(best));
    }

    // These count the run itself, so unlike the two song achievements above they do not need a new
    // best.
    if (crown == 3) AchievementHelper::Log("turn6Stars", 1);
    if (star == 3) AchievementHelper::Log("turn3Stars", 1);
    GameManager::Instance().SaveAchievementData();
    Utils::MessageBus::Annouce(gameDataChangedMessage);

    RequestInterstitial();

    const int32_t gifts = Counter::GetQuantity(Counter::KeyGift);
    if (giftButon) giftButon->gameObject().SetActive(gifts > 0);
    if (lbgiftBox) lbgiftBox->SetText(Times(gifts));
    // The hint appears only when neither diamonds nor gifts were won; a missing diamond holder
    // counts as no diamonds.
    const bool nothingWon = !(diamondWonHolder && diamondWonHolder->activeSelf()) && gifts <= 0;
    if (rewardsHint) rewardsHint->SetActive(nothingWon);
    if (lbRewardsHint && nothingWon) {
        const std::string format = Utils::LocalizationManager::GetTranslation(REWARDS_HINT_KEY);
        // If the translated text cannot be filled in, it is shown as it stands.
        lbRewardsHint->SetText(
            Utils::LocalizedText::Format(format, {std::to_string(DiamondWinningFactor())}).value_or(format));
    }
}

void NewResultSceneController::RequestInterstitial() {
    if (gamePlaysreqdforInterstitialAD <= 0) {
        // Every result modulo 0 would divide by zero.
        Log::Warning("Results per full-screen advertisement must be above 0; using " +
                     std::to_string(DEFAULT_GAME_PLAYS_PER_INTERSTITIAL));
        gamePlaysreqdforInterstitialAD = DEFAULT_GAME_PLAYS_PER_INTERSTITIAL;
    }
    // The check comes before the increase: with 3 results per advertisement, counter values 0, 3
    // and 6 show one, while 1, 2, 4 and 5 do not.
    if (interstitialadCounter % gamePlaysreqdforInterstitialAD == 0) ShowInterstitial();
    ++interstitialadCounter;
}

void NewResultSceneController::ShowInterstitial() {
    IronSourceMediationHelper::Instance().ShowGameOverinterstitialAd();
}

Platform::Routine NewResultSceneController::C_CountScore(int32_t target) {
    co_await Platform::WaitForSeconds(SCORE_COUNT_DELAY);
    float elapsed = 0;
    while (elapsed < SCORE_COUNT_SECONDS) {
        // The shown value is the target times the share of time passed: for 1000 points, halfway
        // through shows 500.
        shownScore_ = static_cast<int32_t>(std::lround(target * (elapsed / SCORE_COUNT_SECONDS)));
        if (lbScore) lbScore->SetText(std::to_string(shownScore_));
        co_await Platform::NextFrame();
        elapsed += Platform::Time::deltaTime();
    }
    // The loop usually ends between two frames without having shown the full score, so the exact
    // value is set here.
    shownScore_ = target;
    if (lbScore) lbScore->SetText(std::to_string(target));
}

Platform::Routine NewResultSceneController::C_ShowNewBest() {
    co_await Platform::WaitForSeconds(NEW_BEST_DELAY);
    if (imgNewBest) imgNewBest->SetActive(true);
}

// Compares the star total before and after the run's results are stored, and shows the songs
// gained in between. It ends early if the total did not rise, the player is leaving, or the store
// data is missing.
Platform::Routine NewResultSceneController::C_ShowUnlockedSongs(float delay) {
    auto& scores = HighScoreManager::Instance();
    const int oldStar = scores.totalStar;
    co_await Platform::NextFrame();
    if (isNavigatingAway || scores.totalStar <= oldStar) co_return;
    auto* store = GameManager::Instance().StoreData();
    auto* bought = ProfileHelper::Instance().ListBoughtSongs();
    if (!store) co_return;
    // A missing list of bought songs is passed on as an empty one.
    NewlyUnlockedSongModel unlocked = NewlyUnlockedSongModel::Collect(
        oldStar, scores.totalStar, store->listAllSongs, bought ? *bought : std::vector<std::string>{});
    if (unlocked.newlyUnlockedSongs.empty()) co_return;
    hasNewSongsUnlocked = true;
    // Marked before the wait, so the song list is flagged whether or not the popup is reached.
    if (auto* session = GameManager::Instance().SessionData()) session->needAttentionSongList = true;
    co_await Platform::WaitForSeconds(delay);
    AchievementHelper::Log("numSongPlayed", static_cast<int>(unlocked.newlyUnlockedSongs.size()));
    ShowUnlockedSongsPopup(std::move(unlocked));
}

void NewResultSceneController::ShowUnlockedSongsPopup(NewlyUnlockedSongModel unlocked) {
    auto* popups = PopupManager::Instance();
    if (!popups) {
        Log::Warning("No popup layer for the newly unlocked songs");
        return;
    }
    // ShowPopup gives no result that is used here, so a grown stack is the sign that a popup
    // opened. Without this check the songs could be handed to an older popup that was already on
    // top.
    const size_t before = popups->popUpStack.size();
    popups->ShowPopup(PopupName::SongUnlockedPopup);
    // A template nobody registered shows nothing: there is then no popup to hand the songs to.
    if (popups->popUpStack.size() == before) return;
    if (auto* shown = popups->CurrentPopUp())
        if (auto* controller = shown->GetComponentInChildren<Platform::SceneController>(true))
            controller->OnSet(Platform::SceneData(std::move(unlocked)));
}

void NewResultSceneController::Replay() {
    if (NavigatetoLockedSong) {
        // A trial is over once its results are shown: the song must be unlocked or tried again.
        isNavigatingAway = true;
        SceneManager::Instance().OpenScene(Scenes::Landing);
        return;
    }
    // The game screen opens only after a delay, and a second press during it would otherwise start
    // another opening.
    if (replayClickOnce) return;
    replayClickOnce = true;
    Utils::AnalyticsHelper::Instance().LogClickItem("Try replay song in RESULT");
    auto& lives = Utils::LivesManager::Instance();
    if (lives.CanPlaySong()) {
        // The label shows one life fewer at once; this method itself does not take the life.
        if (lbLife) lbLife->SetText(std::to_string(lives.CurrentLife() - 1));
        isNavigatingAway = true;
        // The text passed along marks this as a replay of the song; Watch opens the same screen
        // with a WatchRequest instead.
        SceneManager::Instance().OpenScene(Scenes::MainGame, std::string(REPLAY));
    } else {
        // Without a life to play, the player goes to the landing screen, and the flag is set
        // before that screen opens so it can be read there.
        GameConsts::NavigatetoHearts = true;
        isNavigatingAway = true;
        SceneManager::Instance().OpenScene(Scenes::Landing);
    }
}

void NewResultSceneController::Watch() {
    if (isNavigatingAway) return;
    auto* session = GameManager::Instance().SessionData();
    if (!session || session->lastRunReplay.empty()) return;
    std::string why;
    auto replay = ReplayFile::Read(session->lastRunReplay, &why);
    // A replay that cannot be read leaves the player on this screen. The leaving flag is still
    // false at this point, so the button keeps responding.
    if (!replay) {
        Platform::Log::Warning("the run's replay cannot be watched: " + why);
        return;
    }
    Utils::AnalyticsHelper::Instance().LogClickItem("Watch replay in RESULT");
    isNavigatingAway = true;
    WatchRequest request;
    // The full name is needed because inside this class the short one means the Replay method. The
    // replay is moved into shared, read-only storage, so copies of the request share one
    // recording.
    request.replay = std::make_shared<const Vantu::Keyfall::Replay>(std::move(*replay));
    SceneManager::Instance().OpenScene(Scenes::MainGame, request);
}

void NewResultSceneController::Home() {
    // Set before the change so that an unlocked-songs routine still in its first frame gives up.
    isNavigatingAway = true;
    SceneManager::Instance().OpenScene(Scenes::Landing);
}

// The song list is the landing screen's home page in this game.
void NewResultSceneController::Song() {
    isNavigatingAway = true;
    SceneManager::Instance().OpenScene(Scenes::Landing);
}

void NewResultSceneController::OnClickGiftBox() {
    // The button goes away as the box appears, so the same gifts are not opened twice from here.
    if (giftButon) giftButon->gameObject().SetActive(false);
    if (giftBox) giftBox->gameObject().SetActive(true);
}

void NewResultSceneController::OnKeyBack() {
    // Pressing back again while the confirmation is on top closes it, as SceneManager handles both
    // cases.
    SceneManager::Instance().OpenExitConfirmation();
}

}  // namespace Vantu::Keyfall
