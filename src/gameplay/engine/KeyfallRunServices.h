#pragma once
// What a run reads and writes outside the game screen: the game configuration, a song's best score
// (HighScoreManager) and the player's diamonds and lives (ProfileHelper). The game screen wires these
// to the real keepers; without services a run reads the game manager's configuration (a new record's
// values when there is none) and has no profile.
#include <string_view>

#include "core/game/GameConfigModel.h"
#include "core/game/GameConsts.h"

namespace Vantu::Keyfall {

class KeyfallRunServices {
public:
    virtual ~KeyfallRunServices() = default;
    virtual const GameConfigModel& Configs() const = 0;
    // Automatic play (GameConsts.isPlayAuto).
    virtual bool IsPlayAuto() const { return GameConsts::isPlayAuto; }
    virtual int GetHighScore(std::string_view storeID) const = 0;
    virtual void AddDiamonds(int amount) = 0;
    virtual void AddLives(int amount) = 0;
};

}  // namespace Vantu::Keyfall
