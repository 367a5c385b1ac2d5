#pragma once
// One short vibration, where the device has a motor.
#include <memory>

namespace Platform {

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Vibrate() = 0;
    virtual bool available() const = 0;

    // The installed haptics (silent until a backend installs its own).
    static Haptics& Get();
    static void Install(std::shared_ptr<Haptics> haptics);
};

}  // namespace Platform
