#pragma once
// Which bars of the menu show on a screen.
#include <cstdint>

namespace Vantu::Keyfall {

enum class MainMenuState : int32_t { HideAll = 0, ShowTopBar = 1, ShowBottomBar = 2, ShowAll = 3 };

}  // namespace Vantu::Keyfall
