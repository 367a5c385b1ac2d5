#pragma once
// The quit confirmation (template popup "QuitGamePopUp"): "play" closes it, "quit" closes it and ends
// the app.
#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class QuitGamePopupController : public Platform::Behaviour {
public:
    void OnClickPlay();
    void OnQuitGame();
};

}  // namespace Vantu::Keyfall
