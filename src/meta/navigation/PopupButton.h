#pragma once
// A button that opens a popup (`popupScene`), or the shop at its hearts or diamonds page: a shop
// that is open switches to that page (OnOpenSpecificShopScreen), a closed one opens. ShouldShow is
// the player's "show this again" choice for the popup, kept under the popup's name. Its tool tip (if
// any) closes whenever a navigation button is touched.
#include "events/Signal.h"
#include "meta/navigation/ProjectConstants.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
}

namespace Vantu::Keyfall {

class PopupButton : public Platform::Behaviour {
public:
    ProjectConstants::Scenes popupScene = ProjectConstants::Scenes::LivesPopup;
    Platform::GameObject* toolTip = nullptr;
    static inline Framework::Events::Signal<> OnOpenSpecificShopScreen;
    static inline Framework::Events::Signal<Platform::GameObject*> OnToolTopOpen;

    void OpenSpecifiedPopup();
    bool ShouldShow() const;
    void SetShouldShow(bool show);
    // Shows the tool tip and tells OnToolTopOpen's listeners.
    void ShowToolTip();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CloseToolTip();
};

}  // namespace Vantu::Keyfall
