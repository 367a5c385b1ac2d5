#pragma once
// State of this run of the program; never stored. Levels are shared: the previous run's level is the
// same record that was current.
#include <memory>
#include <string>

#include "content/tiles/LevelDataModel.h"

namespace Vantu::Keyfall {

class SessionDataModel {
public:
    std::shared_ptr<LevelDataModel> currentLevel;
    std::shared_ptr<LevelDataModel> lastLevel;
    std::shared_ptr<LevelDataModel> currentLevelOnline;
    bool needAttentionAchievement = false;
    bool needAttentionSongList = false;
    std::string lastRunReplay;  // the replay of the run just ended (empty when none was recorded)
};

}  // namespace Vantu::Keyfall
