#pragma once
// A run's services for tools (the simulator): the configuration is a record given up front.
#include <utility>

#include "gameplay/engine/KeyfallRunServices.h"

namespace Vantu::Keyfall {

class SimRunServices : public KeyfallRunServices {
public:
    SimRunServices() = default;
    explicit SimRunServices(GameConfigModel config) : configs(std::move(config)) {}

    const GameConfigModel& Configs() const override { return configs; }

    GameConfigModel configs;
};

}  // namespace Vantu::Keyfall
