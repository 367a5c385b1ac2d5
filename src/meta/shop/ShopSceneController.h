#pragma once
// What the rest of the game knows of the shop screen before it is open: the sub-screen it should
// show (hearts or diamonds), whether it is open, and the notice it gives when it opens. The shop
// screen itself sets these; navigation buttons read them.
#include "core/events/Signal.h"
#include "meta/navigation/ProjectConstants.h"

namespace Vantu::Keyfall {

class ShopSceneController {
public:
    static inline ProjectConstants::Scenes shopScene = ProjectConstants::Scenes::LivesPopup;
    static inline bool IsOpen = false;
    static inline Framework::Events::Signal<> OnOpenShopScreen;
};

}  // namespace Vantu::Keyfall
