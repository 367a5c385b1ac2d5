/*
 * Fills the reward popup from StaticDataManager::generalObj whenever it is enabled, so the amount
 * and kind must be stored before it is shown.
 */
#include "meta/ads/adRewardPopupController.h"

#include <string>
#include <vector>

#include "core/game/StaticDataManager.h"
#include "meta/navigation/PopupManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Palette.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void adRewardPopupController::OnEnable() {
    // The pointer form of any_cast gives null for another stored type instead of throwing; the
    // popup then shows "0" in the diamond panel. {"20"} without a kind shows 20 there too.
    const auto* data = std::any_cast<std::vector<std::string>>(&StaticDataManager::generalObj);
    const std::string amount = data && !data->empty() ? (*data)[0] : std::string("0");
    const bool hearts = data && data->size() > 1 && (*data)[1] == KIND_HEARTS;
    if (heartRewardPanel) heartRewardPanel->SetActive(hearts);
    if (DiscRewardPanel) DiscRewardPanel->SetActive(!hearts);
    if (countText) {
        countText->SetText(amount);
        countText->color = hearts ? Platform::Palette::TEXT_DARK : Platform::Palette::WHITE;
    }
}

void adRewardPopupController::closePopUp() {
    if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
}

}  // namespace Vantu::Keyfall
