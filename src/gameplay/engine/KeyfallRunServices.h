#pragma once
// What a run reads and writes outside the game screen: the game configuration (GameManager.configs),
// a song's best score (HighScoreManager) and the player's diamonds and lives (ProfileHelper). The game
// wires these to the real keepers; without services a run uses a new configuration record and no
// profile.
#include <string_view>

#include "core/game/GameConsts.h"
#include "gameplay/engine/KeyfallRunConfig.h"

namespace Vantu::Keyfall {

class KeyfallRunServices {
public:
    virtual ~KeyfallRunServices() = default;
    virtual const KeyfallRunConfig& Configs() const = 0;
    // Automatic play (GameConsts.isPlayAuto).
    virtual bool IsPlayAuto() const { return GameConsts::isPlayAuto; }
    virtual int GetHighScore(std::string_view storeID) const = 0;
    virtual void AddDiamonds(int amount) = 0;
    virtual void AddLives(int amount) = 0;
};

}  // namespace Vantu::Keyfall
