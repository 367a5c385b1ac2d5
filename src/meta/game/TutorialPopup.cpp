/*
 * Steps through two pages and, when the second is done, signals the end, saves the player's choice
 * about seeing it again and closes the popup. The tick box object itself holds that choice: its
 * active state is what ClickOnDontShowAgain flips and OnStepTwoComplete reads.
 */
#include "meta/game/TutorialPopup.h"

#include "meta/game/MainGameSceneController.h"
#include "meta/navigation/PopupManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

void TutorialPopup::Start() {
    if (page1) page1->SetActive(true);
    if (page2) page2->SetActive(false);
    if (checkMark) checkMark->SetActive(false);
}

void TutorialPopup::OnStepOneComplete() {
    Utils::AnalyticsHelper::Instance().PlayerTutorialStep("Page1");
    if (page1) page1->SetActive(false);
    if (page2) page2->SetActive(true);
}

void TutorialPopup::OnStepTwoComplete() {
    OnTutorialClose.Dispatch();
    Utils::AnalyticsHelper::Instance().PlayerTutorialStep("Page2");
    Utils::AnalyticsHelper::Instance().PlayerTutorialComplete();
    // Without a tick nothing is written, so a choice stored earlier stays.
    if (checkMark && checkMark->activeSelf()) {
        Platform::PlayerPrefs::SetInt(MainGameSceneController::PREF_DONT_SHOW_TUTORIAL, 1);
        Platform::PlayerPrefs::Save();
    }
    if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
}

void TutorialPopup::ClickOnDontShowAgain() {
    if (checkMark) checkMark->SetActive(!checkMark->activeSelf());
}

}  // namespace Vantu::Keyfall
