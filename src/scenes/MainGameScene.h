#pragma once
// Scene data of the game screen ("MainGame"): the board beside the screen's canvas with the run's own
// pieces over it (score, endless label, particles, background, the stop-auto-play button, the song
// preview), the loading cover with the poster, the download and preparation panels and the error
// panel, the tester's speed-table panel, the pause button, the tutorial popup and the pause panel.
#include "platform/scenes/SceneStack.h"

namespace Vantu::Keyfall {

class MainGameSceneController;
class PopupManager;

class MainGameScene {
public:
    static MainGameSceneController* Build(Platform::SceneBuild& build);
    // "TutorialPopup": two pages and the don't-show-again box.
    static Platform::GameObject& BuildTutorialPopup(Platform::RectTransform& parent);
    // "PausePopup": resume, restart, home (MainGameScenePause.cpp).
    static Platform::GameObject& BuildPausePopup(Platform::RectTransform& parent);
};

}  // namespace Vantu::Keyfall
