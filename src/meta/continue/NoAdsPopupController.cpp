#include "meta/continue/NoAdsPopupController.h"

#include "meta/continue/ContinuePopUpController.h"
#include "meta/continue/TemplatePopups.h"
#include "meta/navigation/PopupManager.h"
#include "platform/core/GameObject.h"
#include "platform/net/Reachability.h"

namespace Vantu::Keyfall {

void NoAdsPopupController::closePopUp() {
    ContinuePopUpControllerRef = nullptr;
    if (Platform::GameObject* tagged = FindTaggedObject(ContinuePopUpController::TAG))
        ContinuePopUpControllerRef = tagged->GetComponent<ContinuePopUpController>();
    if (ContinuePopUpControllerRef) {
        // With a connection the offer's own resume ends the run (no reward was earned) and closes it;
        // without one the run is ended and the offer closed the same way.
        if (Platform::Reachability::IsReachable())
            ContinuePopUpControllerRef->ResumeGame();
        else
            ContinuePopUpControllerRef->EndRunWithoutReward();
    }
    if (!CloseTemplatePopupOf(gameObject())) {
        if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
    }
    onSceneClose.Dispatch(true);
}

}  // namespace Vantu::Keyfall
