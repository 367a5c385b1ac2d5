#include "platform/services/Haptics.h"

namespace Platform {
namespace {

class NoHaptics : public Haptics {
public:
    void Vibrate() override {}
    bool available() const override { return false; }
};

std::shared_ptr<Haptics>& Slot() {
    static std::shared_ptr<Haptics> haptics = std::make_shared<NoHaptics>();
    return haptics;
}

}  // namespace

Haptics& Haptics::Get() {
    return *Slot();
}

void Haptics::Install(std::shared_ptr<Haptics> haptics) {
    if (haptics) Slot() = std::move(haptics);
}

}  // namespace Platform
