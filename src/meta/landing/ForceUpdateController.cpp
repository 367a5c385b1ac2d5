/*
 * Opens the configured store page when the update button is pressed; an empty address is logged
 * and nothing opens.
 */
#include "meta/landing/ForceUpdateController.h"

#include "platform/Log.h"
#include "platform/services/UrlOpener.h"

namespace Vantu::Keyfall {

void ForceUpdateController::OnClickUpdate() {
    if (PlayStoreURL.empty()) {
        Platform::Log::Warning("No store page address for the update popup");
        return;
    }
    Platform::UrlOpener::Get().OpenURL(PlayStoreURL);
}

}  // namespace Vantu::Keyfall
