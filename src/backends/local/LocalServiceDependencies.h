#pragma once
// The embedded services need nothing from the device: the check answers "available" one frame later.
// A test or a tool may set another answer to see the game's side of a device that lacks them.
#include <functional>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/ServiceDependencies.h"

namespace Platform {

class LocalServiceDependencies : public ServiceDependencies, public FrameSystem {
public:
    explicit LocalServiceDependencies(World& world);
    ~LocalServiceDependencies() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer) override;
    std::string DefaultAppName() const override { return "[DEFAULT]"; }
    void Tick(World& world) override;

    DependencyStatus answer = DependencyStatus::Available;

private:
    World& world_;
    std::vector<std::function<void(DependencyStatus)>> pending_;
};

}  // namespace Platform
