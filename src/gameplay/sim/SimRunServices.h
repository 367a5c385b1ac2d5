#pragma once
// The run's outside services for a run with no player profile (the simulator, tools): the
// configuration is a record given up front, the best score is none, and diamonds and lives from bonus
// tiles are tallied here.
#include <string_view>

#include "gameplay/engine/KeyfallRunServices.h"

namespace Vantu::Keyfall {

class SimRunServices : public KeyfallRunServices {
public:
    SimRunServices() = default;
    explicit SimRunServices(GameConfigModel config) : configs(std::move(config)) {}

    const GameConfigModel& Configs() const override { return configs; }
    int GetHighScore(std::string_view) const override { return 0; }
    void AddDiamonds(int amount) override { diamonds += amount; }
    void AddLives(int amount) override { lives += amount; }

    GameConfigModel configs;
    int diamonds = 0;
    int lives = 0;
};

}  // namespace Vantu::Keyfall
