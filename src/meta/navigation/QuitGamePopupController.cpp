/*
 * Both answers first close the popup through the popup manager if there is one; quitting goes
 * ahead even without a manager.
 */
#include "meta/navigation/QuitGamePopupController.h"

#include "meta/navigation/PopupManager.h"
#include "platform/app/Application.h"

namespace Vantu::Keyfall {

void QuitGamePopupController::OnClickPlay() {
    if (PopupManager* popups = PopupManager::Instance()) popups->ClosePopup();
}

void QuitGamePopupController::OnQuitGame() {
    if (PopupManager* popups = PopupManager::Instance()) popups->ClosePopup();
    Platform::Application::Quit();
}

}  // namespace Vantu::Keyfall
