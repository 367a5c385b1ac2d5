#pragma once
// The continue offer over a lost run (the template popup "ContinuePopup", its object tagged
// "ContinuePopup"): an 8-second countdown during which the player may continue the run, by watching a
// rewarded video for the first three continues of a run and with diamonds after that (the score ÷ 50,
// at least one). It cheers the player on by how far the run got: a plain "Keep going!" within the
// first few tiles, then the tiles to the next star, the points to the best score or the score. The countdown
// running out, or the decline button, ends the run; the game screen under it (a ContinueOfferHost) is told
// exactly once which way the run goes.
#include <array>

#include "meta/navigation/ContinueResumer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace Platform {
class SceneStack;
class GameObject;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class ContinueOfferHost;
class CountdownView;

class ContinuePopUpController : public Platform::Behaviour, public ContinueResumer {
public:
    static constexpr const char* TAG = "ContinuePopup";
    static constexpr float COUNTDOWN_SECONDS = 8;
    static constexpr float COUNTDOWN_STEP = 1;
    static constexpr float TICKING_DELAY = 0.1f;
    static constexpr int TICKING_SOUND = 3;
    static constexpr int SCORE_PER_DIAMOND = 50;
    // Continues paid by a video before diamonds are asked.
    static constexpr int CONTINUES_BY_VIDEO = 3;
    // A run that touched fewer tiles than this is cheered on with "Keep going!" alone.
    static constexpr int FEW_TILES = 10;

    // score / 50, at least 1.
    static int PriceFor(int score);

    CountdownView* countdown = nullptr;
    Platform::GameObject* starView = nullptr;
    Platform::GameObject* crownView = nullptr;
    std::array<Platform::GameObject*, 3> ActiveStarImages{};
    std::array<Platform::GameObject*, 3> ActiveCrownImages{};
    Platform::Label* lbSupportiveMessage = nullptr;
    Platform::Label* lbEncourageMessage = nullptr;
    Platform::Label* lbPriceToContinue = nullptr;
    Platform::GameObject* _watchAd = nullptr;
    Platform::GameObject* _disc = nullptr;

    int priceToContinue = 1;
    ContinueOfferHost* maingame = nullptr;
    bool rewardEarned = false;

    // Fills the popup from the run of the game screen (null: an offer without a run, which ends
    // nothing).
    void OnSet(ContinueOfferHost* data);

    // The continue button.
    void ContinueGame();
    // The decline button, the back key and the end of the countdown.
    void FinishGame();
    void ResumeGame() override;
    void EndGame();
    // Ends the run whatever was earned and closes the offer (the no-video popup without a connection).
    void EndRunWithoutReward();

    // The run has been handed back to the game screen (continued or ended).
    bool decided() const { return decided_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Too few diamonds: the shop opens over the offer on its diamonds page (the offer steps under the
    // framework popups meanwhile) and the offer comes back in front when the shop closes.
    void OpenShopAbove();
    void OnBackFromShop();
    void StopWaitingForShop();
    void ContinueWithAd();
    void ContinueWithDiamonds();
    void LogContinue();
    void ShowNoAdsPopup();
    // Takes this popup off the template popups' stack (wherever it is on it) and destroys it.
    void ClosePopup();
    void SetTouchesOnBoard(bool on);
    Platform::Routine C_StartTicking();
    void StopTicking();

    bool decided_ = false;
    int shopListener_ = -1;
    int ownOrder_ = 0;
    Platform::SceneStack* shopStack_ = nullptr;
};

}  // namespace Vantu::Keyfall
