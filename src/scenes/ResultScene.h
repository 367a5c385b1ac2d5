#pragma once
// The results screen (NewResultUI): the player's totals on top, the song with the run's stars or
// crowns, the counting score with the best score or the new-best mark, the diamonds won and the gift
// button, then replay between the home and share buttons and the song list; over them the share
// panel with the score card and the gift box.
#include "platform/scenes/SceneStack.h"

namespace Vantu::Keyfall {

class NewResultSceneController;

class ResultScene {
public:
    static constexpr float TOP_BAR_HEIGHT = 160;
    static constexpr float MARGIN = 40;
    // Score points per diamond won.
    static constexpr int DIAMOND_WINNING_FACTOR = 100;

    static NewResultSceneController* Build(Platform::SceneBuild& build);
};

}  // namespace Vantu::Keyfall
