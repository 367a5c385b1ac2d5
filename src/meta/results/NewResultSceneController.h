#pragma once
// The results screen after a run: turns the run's tallies into the player's rewards and records
// (diamonds for the score, the best score and then the best stars and crowns, the bookkeeping of an
// advertisement trial, the last played song), shows them with a counting score, announces the songs
// the stars just unlocked, shows a full-screen advertisement every second result and offers replay,
// home, the song list, sharing and the gift box of the gifts collected.
#include <cstdint>

#include "economy/NewlyUnlockedSongModel.h"
#include "events/Message.h"
#include "platform/core/Routine.h"
#include "platform/scenes/SceneController.h"

namespace Platform {
class Button;
class GameObject;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class GiftBoxController;
class ResultSongInfo;

class NewResultSceneController : public Platform::SceneController {
public:
    static constexpr int SOUND_PIANO_FINISHED_SCORING = 88;  // kept for the sound table; not played
    static constexpr int RESULT_SOUND = 2;
    static constexpr const char* BACKGROUND_MUSIC = "Muvra BG Music-Temp";
    // What a scene without a usable factor gets: a point per diamond of 0 would divide by zero.
    static constexpr int32_t DEFAULT_DIAMOND_WINNING_FACTOR = 100;
    static constexpr int32_t DEFAULT_GAME_PLAYS_PER_INTERSTITIAL = 2;
    static constexpr float SCORE_COUNT_DELAY = 0.5f;
    static constexpr float SCORE_COUNT_SECONDS = 1.0f;
    static constexpr float NEW_BEST_DELAY = 2.0f;
    static constexpr float UNLOCKED_SONGS_DELAY = 2.5f;
    static constexpr const char* REPLAY = "replay";

    static inline bool IsResultScreenOpen = false;
    static inline const Utils::Message saveUserDataMessage{Utils::MessageBusType::UserDataChanged};
    static inline const Utils::Message gameDataChangedMessage{Utils::MessageBusType::GameDataChanged};
    // Results screens shown so far. The screen stack builds a new screen object for every result, so
    // the count lives with the process: a count kept on the object would start at 0 every time and
    // show an advertisement after every run.
    static inline int32_t interstitialadCounter = 0;

    ResultSongInfo* songInfo = nullptr;
    Platform::Label* lbScore = nullptr;
    Platform::Label* lbHighScore = nullptr;
    Platform::GameObject* imgNewBest = nullptr;
    Platform::GameObject* highScoreBg = nullptr;
    Platform::Label* lbDiamondWon = nullptr;
    Platform::GameObject* diamondWonHolder = nullptr;
    // In the rewards' place when a run won neither diamonds nor gifts: how a run wins diamonds.
    Platform::GameObject* rewardsHint = nullptr;
    static constexpr const char* REWARDS_HINT_KEY = "result_rewards_hint";
    Platform::Label* lbRewardsHint = nullptr;
    int32_t diamondWinnigfactor = 0;  // set by the scene data

    int32_t score = 0;
    int32_t star = 0;
    int32_t crown = 0;
    int32_t diamondWon = 0;
    bool isNavigatingAway = false;
    bool hasNewSongsUnlocked = false;
    bool NavigatetoLockedSong = false;

    Platform::Label* lbStar = nullptr;
    Platform::Label* lbCrown = nullptr;
    Platform::Label* lbLife = nullptr;
    Platform::Label* lbDiamond = nullptr;
    Platform::Button* giftButon = nullptr;
    Platform::Label* lbgiftBox = nullptr;
    GiftBoxController* giftBox = nullptr;
    int32_t gamePlaysreqdforInterstitialAD = DEFAULT_GAME_PLAYS_PER_INTERSTITIAL;
    Platform::GameObject* greyedStar = nullptr;
    Platform::GameObject* greyedCrown = nullptr;
    bool replayClickOnce = false;
    // Shown when the run just ended left its replay (the session's lastRunReplay).
    Platform::GameObject* watchButton = nullptr;

    void Replay();
    // The run just ended, watched on the game screen (nothing paid, recorded or taken).
    void Watch();
    void Home();
    void Song();
    void OnClickGiftBox();
    void OnKeyBack() override;

    // The diamonds a score wins: score ÷ factor rounded to the nearest, ties to even (250 ÷ 100 → 2).
    static int32_t DiamondsForScore(int32_t score, int32_t factor);
    // The factor in use: the scene's, or the default when the scene's cannot be used.
    int32_t DiamondWinningFactor() const;

    // The score the label shows while it counts up.
    int32_t shownScore() const { return shownScore_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DisplaySongResult();
    void RequestInterstitial();
    void ShowInterstitial();
    void ShowUnlockedSongsPopup(NewlyUnlockedSongModel unlocked);
    void ShowTotals();
    Platform::Routine C_CountScore(int32_t target);
    Platform::Routine C_ShowNewBest();
    Platform::Routine C_ShowUnlockedSongs(float delay);
    void OnPlaySongAction(const Utils::Message& message);
    const SongDataModel* PlayedSong() const;

    int32_t shownScore_ = 0;
    bool subscribed_ = false;
};

}  // namespace Vantu::Keyfall
