// The haptics switch: it starts from the stored preference the note field also reads, stores each
// flip, and gives one sample vibration when switched on (none when switched off).
#include "meta/home/UiHapticControll.h"

#include <gtest/gtest.h>

#include <memory>

#include "TemporaryPrefs.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Haptics.h"
#include "support/HeadlessFixture.h"

namespace MuvraTest {
namespace {

using Platform::PlayerPrefs;
using Vantu::Keyfall::UiHapticControll;

class CountingHaptics : public Platform::Haptics {
public:
    void Vibrate() override { ++vibrations; }
    bool available() const override { return true; }
    int vibrations = 0;
};

class HapticSwitch : public HeadlessTest {
protected:
    HapticSwitch() { world().Service<Platform::HapticsService>().Install(motor); }
    UiHapticControll& Make() { return world().CreateObject("hapticButton").AddComponent<UiHapticControll>(); }
    TemporaryPrefs prefs;
    std::shared_ptr<CountingHaptics> motor = std::make_shared<CountingHaptics>();
};

TEST_F(HapticSwitch, IsOffUntilThePlayerTurnsItOn) {
    auto& haptics = Make();
    EXPECT_FALSE(haptics.isOn());
    haptics.OnTouched();
    EXPECT_TRUE(haptics.isOn());
    EXPECT_EQ(PlayerPrefs::GetInt(UiHapticControll::HAPTIC_STATE, -1), 1);
    EXPECT_EQ(motor->vibrations, 1);
    haptics.OnTouched();
    EXPECT_EQ(PlayerPrefs::GetInt(UiHapticControll::HAPTIC_STATE, -1), 0);
    EXPECT_EQ(motor->vibrations, 1);
}

TEST_F(HapticSwitch, StartsFromTheStoredChoice) {
    PlayerPrefs::SetInt("HapticState", 1);
    EXPECT_TRUE(Make().isOn());
}

}  // namespace
}  // namespace MuvraTest
