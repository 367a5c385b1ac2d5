/*
 * Offers a lost run another chance, paid with a video or with diamonds, while a countdown runs
 * towards ending it. OnSet takes the host, sets the price and picks one message; OnEnable starts
 * the countdown and blocks touches on the board. The paths that settle the offer set decided_
 * before they hand control back to the host, so late taps, video results and countdown ends find
 * it taken. With too few diamonds the offer stays undecided and moves beneath the shop until
 * another scene becomes active.
 */
#include "meta/continue/ContinuePopUpController.h"

#include <algorithm>
#include <string>

#include "content/audio/AudioManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedText.h"
#include "core/localization/TextKeys.h"
#include "core/profile/ProfileHelper.h"
#include "economy/HighScoreManager.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "meta/ads/IronSourceMediationHelper.h"
#include "meta/continue/CountdownView.h"
#include "meta/continue/TemplatePopups.h"
#include "meta/navigation/ContinueOfferHost.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/navigation/SceneManager.h"
#include "meta/shop/ShopSceneController.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/net/Reachability.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Label.h"
#include "platform/ui/UICanvas.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

namespace {
void SetActive(Platform::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
std::string Formatted(const char* key, int value) {
    const std::string format = Utils::LocalizationManager::GetTranslation(key);
    return Utils::LocalizedText::Format(format, {std::to_string(value)}).value_or(format);
}
void ShowMessage(Platform::Label* label, const std::string& text) {
    if (!label) return;
    label->SetText(text);
    label->gameObject().SetActive(true);
}
}  // namespace

int ContinuePopUpController::PriceFor(int score) {
    // The division drops the remainder, and the minimum of 1 keeps a low score from making the
    // continue free.
    return std::max(1, score / SCORE_PER_DIAMOND);
}

void ContinuePopUpController::OnEnable() {
    SetTouchesOnBoard(false);
    // Letting the time run out counts as declining: the callback ends the run just as the finish
    // action does.
    if (countdown) countdown->DoCountdown(COUNTDOWN_SECONDS, COUNTDOWN_STEP, [this] { FinishGame(); });
    StartCoroutine(C_StartTicking());
    rewardEarned = false;
}

void ContinuePopUpController::OnDisable() {
    // Undoes the block set in OnEnable, so the paths that close the offer need not restore the
    // touches themselves.
    SetTouchesOnBoard(true);
}

void ContinuePopUpController::SetTouchesOnBoard(bool on) {
    if (auto* field = InGameUIController::InstanceOrNull()) field->canTouch = on;
}

Platform::Routine ContinuePopUpController::C_StartTicking() {
    co_await Platform::WaitForSecondsRealtime(TICKING_DELAY);
    // The player may decide during the delay; a sound started after that would tick on with the
    // offer already gone.
    if (!decided_) Utils::AudioManager::Instance().PlaySfx(TICKING_SOUND);
}

void ContinuePopUpController::StopTicking() {
    if (auto* audio = Utils::AudioManager::InstanceOrNull()) audio->StopSfx(TICKING_SOUND);
}

void ContinuePopUpController::OnSet(ContinueOfferHost* data) {
    maingame = data;
    // Everything is hidden first because the branches below only switch things on, and one of them
    // returns without showing any message.
    SetActive(starView, false);
    SetActive(crownView, false);
    if (lbSupportiveMessage) lbSupportiveMessage->gameObject().SetActive(false);
    if (lbEncourageMessage) lbEncourageMessage->gameObject().SetActive(false);

    const int stars = Counter::GetQuantity(Counter::KeyStar);
    const int score = Counter::GetQuantity(Counter::KeyScore);
    const std::string storeID = maingame ? maingame->LevelData().songData.storeID : std::string();
    const int best = HighScoreManager::Instance().GetHighScore(storeID, ScoreType::Score);
    KeyfallGamePlay* run = maingame ? maingame->GamePlay() : nullptr;
    // Without a run the counts fall back to 0, which selects the video and leaves the price to
    // depend on the score alone.
    const int tilesToStar = run ? run->GetNumTileTillNextStar(stars) : 0;
    const int numContinue = run ? run->numContinue : 0;

    priceToContinue = PriceFor(score);
    if (lbPriceToContinue) lbPriceToContinue->SetText("x " + std::to_string(priceToContinue));
    // The same comparison as in ContinueGame, so the icon on the button matches the payment it
    // takes.
    SetActive(_disc, numContinue >= CONTINUES_BY_VIDEO);
    SetActive(_watchAd, numContinue < CONTINUES_BY_VIDEO);
    Platform::Log::Error("Number of continue clicked" + std::to_string(numContinue));

    // A run lost within its first few tiles earns a plain word of encouragement, not praise of its
    // score or a distance to the best that says nothing yet.
    const int tilesPlayed = run ? run->numTileConsumed : 0;
    if (tilesPlayed < FEW_TILES) {
        ShowMessage(lbEncourageMessage,
                    Utils::LocalizationManager::GetTranslation(Utils::TextKeys::LB_KEEP_GOING));
        return;
    }
    const int gap = best - score;
    // With a best of 500 and a score of 420 the gap is 80: 30 tiles to the next star select the
    // star message, 100 tiles select the distance to the best. A score that equals or beats the
    // best leaves no gap and goes to the last branch.
    if (gap > 0 && gap >= tilesToStar) {
        // Three stars and three crowns make six steps, so from 6 on there is no next one to
        // promise.
        if (stars > 5) return;
        ShowMessage(lbSupportiveMessage, Formatted(Utils::TextKeys::SUPPORTIVE_MSG_1, tilesToStar));
        const int next = stars + 1;
        const bool star = next <= 3;
        SetActive(star ? starView : crownView, true);
        const auto& images = star ? ActiveStarImages : ActiveCrownImages;
        // One star held gives next = 2: the star view with two lit. Four held gives next = 5: the
        // crown view with 5 - 3 = 2 lit.
        const int lit = star ? next : next - 3;
        for (int i = 0; i < 3; ++i) SetActive(images[static_cast<size_t>(i)], i < lit);
    } else if (gap > 0) {
        ShowMessage(lbEncourageMessage, Formatted(Utils::TextKeys::ENCOURAGE_MSG_1, gap));
    } else {
        ShowMessage(lbEncourageMessage, Formatted(Utils::TextKeys::ENCOURAGE_MSG_2, score));
    }
}

void ContinuePopUpController::ContinueGame() {
    if (decided_) return;
    KeyfallGamePlay* run = maingame ? maingame->GamePlay() : nullptr;
    if (run && run->numContinue >= CONTINUES_BY_VIDEO)
        ContinueWithDiamonds();
    else
        ContinueWithAd();
    StopTicking();
}

void ContinuePopUpController::ContinueWithAd() {
    // Paused before the video is requested, so the time cannot run out and end the run while it
    // plays. If no video comes, the offer stays open with the countdown paused, waiting for a tap.
    if (countdown) countdown->PauseCountDown();
    if (!Platform::Reachability::IsReachable()) {
        ShowNoAdsPopup();
        return;
    }
    IronSourceMediationHelper::Instance().ShowContinueGameRewardedAD(Guard([this](bool result) {
        // The run may have been finished while the request was pending; its late result must not
        // revive it.
        if (decided_) return;
        if (result) {
            // Has to be set before ResumeGame, which ends the run when no reward was earned.
            rewardEarned = true;
            LogContinue();
            ResumeGame();
        } else {
            ShowNoAdsPopup();
        }
    }));
}

void ContinuePopUpController::ContinueWithDiamonds() {
    auto& profile = ProfileHelper::Instance();
    // Holding exactly the price is enough. With less, the shop opens and decided_ stays false, so
    // the player can return and tap again.
    if (profile.CurrentDiamond() < priceToContinue) {
        OpenShopAbove();
        if (countdown) countdown->PauseCountDown();
        return;
    }
    LogContinue();
    auto& analytics = Utils::AnalyticsHelper::Instance();
    const std::string song = maingame ? maingame->LevelData().songData.name : std::string();
    analytics.LogDiamondOut(song, priceToContinue);
    analytics.LogItemSpend(Utils::EconomyType::Diamond, priceToContinue);
    analytics.LogClickItem("Continue Game");
    {
        // Saved at once, though the game screen is open: the board stands still under the offer, and a
        // kill after the continue must not hand the diamonds back.
        ProfileHelper::RecordChange change;
        profile.AddDiamonds(-int64_t{priceToContinue});
    }
    if (countdown) countdown->PauseCountDown();
    // The shop of an earlier attempt, still open over the game.
    if (auto* stack = Platform::SceneStack::Instance(); stack && stack->popupCount() > 0)
        SceneManager::Instance().CloseScene();
    // Set before the popup closes and the game goes on, so whatever those calls trigger finds the
    // offer already settled.
    decided_ = true;
    // Played on, the offer must not stay over the board: it would keep the touches blocked.
    ClosePopup();
    if (maingame) maingame->ContinueGame(false);
}

void ContinuePopUpController::OpenShopAbove() {
    auto* stack = Platform::SceneStack::Instance();
    if (!stack) return;
    ShopSceneController::shopScene = ProjectConstants::Scenes::IAP;
    // Template popups draw over every framework scene: the offer goes just under the framework popups
    // for as long as the shop is open, so the shop is in front and takes the touches.
    if (auto* canvas = gameObject().GetComponentInParent<Platform::UICanvas>(); canvas && shopListener_ < 0) {
        // Saved only while no shop listener exists: on a second call the canvas already has the
        // lowered order, and saving that would lose the real one.
        ownOrder_ = canvas->sortingOrder;
        canvas->sortingOrder = Platform::SceneStack::POPUP_ORDER - 1;
        canvas->LayOut();
    }
    if (shopListener_ < 0) {
        shopStack_ = stack;
        // Registered once per wait, however often the shop is asked for. Activation of a scene
        // other than the shop is taken to mean the player is back.
        shopListener_ = stack->AddActivatedListener([this](const std::string& name) {
            if (name != ProjectConstants::GetSceneName(ProjectConstants::Scenes::Shop)) OnBackFromShop();
        });
    }
    // Opened after the listener is in place; the shop's own activation is filtered out by its
    // name.
    SceneManager::Instance().OpenPopup(ProjectConstants::Scenes::Shop);
}

void ContinuePopUpController::OnBackFromShop() {
    StopWaitingForShop();
    // Back in front, with the price against the diamonds the player has now.
    if (lbPriceToContinue) lbPriceToContinue->SetText("x " + std::to_string(priceToContinue));
}

void ContinuePopUpController::StopWaitingForShop() {
    // A negative id means nobody is waiting. This makes a repeated call harmless, as when the
    // offer is destroyed after the player came back, and keeps ownOrder_ from being applied when
    // it was not saved.
    if (shopListener_ < 0) return;
    // The stored pointer is used only while it is still the current stack; a stack that was
    // replaced or is gone is left alone.
    if (shopStack_ && Platform::SceneStack::Instance() == shopStack_)
        shopStack_->RemoveActivatedListener(shopListener_);
    shopListener_ = -1;
    shopStack_ = nullptr;
    if (auto* canvas = gameObject().GetComponentInParent<Platform::UICanvas>()) {
        canvas->sortingOrder = ownOrder_;
        canvas->LayOut();
    }
}

void ContinuePopUpController::OnDestroy() {
    // The listener captures this object, so it must not outlive it.
    StopWaitingForShop();
}

// Both ways of continuing call this before the host's ContinueGame, so numContinue is the count
// the run had when the offer was accepted.
void ContinuePopUpController::LogContinue() {
    if (!maingame) return;
    const std::string& storeID = maingame->LevelData().songData.storeID;
    auto& best = HighScoreManager::Instance();
    KeyfallGamePlay* run = maingame->GamePlay();
    Utils::AnalyticsHelper::Instance().LogSongContinue(
        maingame->LevelData().songData.name, run ? run->numContinue : 0, maingame->MusicPlayedTime(),
        best.GetHighScore(storeID, ScoreType::Crown), best.GetHighScore(storeID, ScoreType::Star));
}

void ContinuePopUpController::ShowNoAdsPopup() {
    if (auto* popups = PopupManager::Instance()) popups->ShowPopup(PopupName::NoAdsPopup);
}

void ContinuePopUpController::ResumeGame() {
    if (decided_) return;
    decided_ = true;
    // One method carries out both outcomes: an earned reward plays on, and without one the run
    // ends. The flag is cleared once used, so it cannot pay for a later offer.
    if (rewardEarned) {
        if (countdown) countdown->PauseCountDown();
        ClosePopup();
        rewardEarned = false;
        if (maingame) maingame->ContinueGame(false);
        return;
    }
    ClosePopup();
    if (maingame) maingame->EndGame();
}

void ContinuePopUpController::EndRunWithoutReward() {
    // Clearing the flag steers ResumeGame into its ending branch.
    rewardEarned = false;
    ResumeGame();
}

void ContinuePopUpController::FinishGame() {
    // The countdown's end arrives here too, and must do nothing once a continue has been settled.
    if (decided_) return;
    StopTicking();
    Utils::AnalyticsHelper::Instance().LogClickItem("Finish Game");
    if (countdown) countdown->PauseCountDown();
    decided_ = true;
    ClosePopup();
    if (maingame) maingame->EndGame();
}

// Ends the run through the same latch as FinishGame, but does not report a click to the analytics.
void ContinuePopUpController::EndGame() {
    Platform::Log::Error("EndGame Should Have Called");
    if (decided_) return;
    decided_ = true;
    if (countdown) countdown->PauseCountDown();
    ClosePopup();
    if (maingame) maingame->EndGame();
}

void ContinuePopUpController::ClosePopup() {
    // When the object cannot be closed as a template popup it is switched off instead, which still
    // takes the offer off the board and releases the touches through OnDisable.
    if (!CloseTemplatePopupOf(gameObject())) gameObject().SetActive(false);
}

}  // namespace Vantu::Keyfall
