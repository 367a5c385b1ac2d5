#pragma once
// The configuration a run plays by and the automatic-play switch, when a tool or the game screen gives
// them; without services a run reads the game manager's configuration (a new record's values when there
// is none) and GameConsts. Best scores and the player's diamonds and lives go through the board's ports
// (GameplayPorts::Ports), like the tiles' own calls.
#include "core/game/GameConfigModel.h"
#include "core/game/GameConsts.h"

namespace Vantu::Keyfall {

class KeyfallRunServices {
public:
    virtual ~KeyfallRunServices() = default;
    virtual const GameConfigModel& Configs() const = 0;
    // Automatic play (GameConsts.isPlayAuto).
    virtual bool IsPlayAuto() const { return GameConsts::isPlayAuto; }
};

}  // namespace Vantu::Keyfall
