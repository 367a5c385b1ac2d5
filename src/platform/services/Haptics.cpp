/*
 * Gives each new slot a device that does nothing, so device() has an object to dereference before
 * a backend installs one.
 */
#include "platform/services/Haptics.h"

namespace Platform {
namespace {

class NoHaptics : public Haptics {
public:
    void Vibrate() override {}
    bool available() const override { return false; }
};

}  // namespace

HapticsService::HapticsService(World&) : device_(std::make_shared<NoHaptics>()) {}

void HapticsService::Install(std::shared_ptr<Haptics> haptics) {
    if (haptics) device_ = std::move(haptics);
}

}  // namespace Platform
