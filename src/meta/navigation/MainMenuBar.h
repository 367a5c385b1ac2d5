#pragma once
// What the scene manager asks of a registered menu bar (the older home screens' shared bars): show
// the bars a screen wants, select the tab of the current screen, and restore the tabs after an
// online game. The current screens register none.
#include "meta/navigation/MainMenuState.h"
#include "meta/navigation/ProjectConstants.h"

namespace Vantu::Keyfall {

class MainMenuBar {
public:
    virtual ~MainMenuBar() = default;
    virtual void SetState(MainMenuState state) = 0;
    virtual void SelectToggle(ProjectConstants::Scenes scene) = 0;
    virtual void ChangeToggleWhenOnline() = 0;
};

}  // namespace Vantu::Keyfall
