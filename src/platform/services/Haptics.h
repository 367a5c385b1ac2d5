#pragma once
// One short vibration, where the device has a motor. A World reaches its device's haptics as a World
// service (world.Service<HapticsService>()), silent until a backend installs its own.
#include <memory>

namespace Platform {

class World;

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Vibrate() = 0;
    virtual bool available() const = 0;
};

class HapticsService {
public:
    explicit HapticsService(World&);
    Haptics& device() const { return *device_; }
    // A null device keeps the one installed.
    void Install(std::shared_ptr<Haptics> haptics);

private:
    std::shared_ptr<Haptics> device_;
};

}  // namespace Platform
