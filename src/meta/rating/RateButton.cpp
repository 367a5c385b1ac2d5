/*
 * The touch is logged before the popup is asked for, so it counts even without a popup manager.
 */
#include "meta/rating/RateButton.h"

#include "meta/navigation/PopupManager.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

void RateButton::OpenExternalRatingUI() {
    Utils::AnalyticsHelper::Instance().LogClickItem(CLICK_NAME);
    if (auto* popups = PopupManager::Instance()) popups->ShowPopup(PopupName::RatePopUp);
}

}  // namespace Vantu::Keyfall
