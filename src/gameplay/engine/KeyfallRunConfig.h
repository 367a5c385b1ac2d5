#pragma once
// The configuration values a run reads (the game configuration's fields of the same names). A new
// record's values are those of a new game configuration record.
#include <cstdint>
#include <vector>

#include "core/game/GameConfigModel.h"

namespace Vantu::Keyfall {

struct KeyfallRunConfig {
    std::vector<float> defaultSpeedTable;
    int32_t maxDiamondPerGame = 0;
    float diamondChance = 0;
    float speedToDropDiamond = 0;
    int32_t scoreToDropDiamond = 0;
    int32_t maxContinuePerGame = 0;
    int32_t startingPriceToContinue = 0;
    int32_t perfectTileCount = 0;
    int32_t perfectTileBonus = 0;

    static KeyfallRunConfig From(const GameConfigModel& c) {
        return {c.defaultSpeedTable,       c.maxDiamondPerGame,  c.diamondChance,
                c.speedToDropDiamond,      c.scoreToDropDiamond, c.maxContinuePerGame,
                c.startingPriceToContinue, c.perfectTileCount,   c.perfectTileBonus};
    }
};

}  // namespace Vantu::Keyfall
