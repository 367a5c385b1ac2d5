#pragma once
// The shop page of the landing screen (its third page). Opening the page lays out the hearts offers
// from the configuration, opens the sub-tab named by shopScene, and starts a new free-video window
// when the last one is over; a popup button asking for a particular sub-tab is answered while the
// page is open. Its popups are template popups.
#include "events/Signal.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/shop/ShopPage.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
}

namespace Vantu::Keyfall {

class NewShopSceneController : public Platform::Behaviour, public ShopPage {
public:
    // IAP opens the diamonds sub-tab, anything else the hearts one.
    static inline ProjectConstants::Scenes shopScene = ProjectConstants::Scenes::LivesPopup;
    static inline bool IsOpen = false;
    static inline Framework::Events::Signal<> OnOpenShopScreen;

    // The page's background; the page's tab-bar button is lit by the landing screen itself.
    Platform::GameObject* ShopBgImage = nullptr;

    void OpenSpecificShopScreen();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OpenShopPopup(ShopPopup popup) override;
};

}  // namespace Vantu::Keyfall
