#pragma once
// The no-video popup (the template popup "NoAdsPopup"): no rewarded video could be shown. Over a
// continue offer its close ends the run (nothing was earned) and takes the offer away too; elsewhere
// (a locked song's trial) it only closes itself. Listeners of onSceneClose hear (true) after it closed.
#include "events/Signal.h"
#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class ContinuePopUpController;

class NoAdsPopupController : public Platform::Behaviour {
public:
    static inline Framework::Events::Signal<bool> onSceneClose;

    // The offer found when the popup last closed (null when it stood over none).
    ContinuePopUpController* ContinuePopUpControllerRef = nullptr;

    void closePopUp();
};

}  // namespace Vantu::Keyfall
