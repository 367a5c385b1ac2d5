#pragma once
// The landing screen's frame: the top bar with the player's counters, the four tab pages (each shows
// its title until its page is built) with the shop's sub-tabs, and the tab bar.
#include "platform/scenes/SceneStack.h"

namespace Vantu::Keyfall {

class LandingSceneController;

class LandingScene {
public:
    static constexpr float TOP_BAR_HEIGHT = 160;
    static constexpr float TAB_BAR_HEIGHT = 180;
    static constexpr float MARGIN = 40;
    // The privacy page the settings page opens.
    static constexpr const char* PRIVACY_URL = "https://muvra.example/privacy";
    static LandingSceneController* Build(Platform::SceneBuild& build);
};

}  // namespace Vantu::Keyfall
