#pragma once
// State of this run of the program; never stored. Levels are shared: the previous run's level is the
// same record that was current.
#include <memory>

#include "content/tiles/LevelDataModel.h"

namespace Vantu::Keyfall {

class SessionDataModel {
public:
    std::shared_ptr<LevelDataModel> currentLevel;
    std::shared_ptr<LevelDataModel> lastLevel;
    std::shared_ptr<LevelDataModel> currentLevelOnline;
    bool needAttentionAchievement = false;
    bool needAttentionSongList = false;
};

}  // namespace Vantu::Keyfall
